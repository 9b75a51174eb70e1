#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;

uniform mat4 _Model;
uniform mat4 _ViewProj;
uniform vec4 _MainTex_ST;

out vec3 vWorldPos;
out vec2 vUV;

void main() {
    vec4 wp = _Model * vec4(aPosition, 1.0);
    vWorldPos = wp.xyz;
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = _ViewProj * wp;
}
