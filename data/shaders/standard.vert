#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec2 aUV2;

uniform mat4 _Model;
uniform mat4 _ViewProj;
uniform mat3 _NormalMatrix;
uniform vec4 _MainTex_ST;
uniform vec4 _LightmapST;
// Vacuum suction: vertices of suckable materials are pulled towards the nozzle. The point and
// the radius are in the object's own space (the receiver writes them so).
uniform vec4 _Point;
uniform float _Strength;
uniform float _Radius;
uniform float _Suckable;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV2;

void main() {
    vec3 p = aPosition;
#if SWITCH_SUCTION
    if (_Suckable > 0.0 && _Radius > 0.0) {
        vec3 d = _Point.xyz - p;
        float k = clamp(1.0 - length(d) / _Radius, 0.0, 1.0) * _Strength * _Suckable;
        p += d * clamp(k, 0.0, 1.0);
    }
#endif
    vec4 wp = _Model * vec4(p, 1.0);
    vWorldPos = wp.xyz;
    vNormal = normalize(_NormalMatrix * aNormal);
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vUV2 = aUV2 * _LightmapST.xy + _LightmapST.zw;
    gl_Position = _ViewProj * wp;
}
