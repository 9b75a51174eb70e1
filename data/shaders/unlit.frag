#version 330 core
in vec3 vWorldPos;
in vec2 vUV;
out vec4 fragColor;

uniform vec3 _CameraPos;
uniform vec4 _FogColor;
uniform vec4 _FogParams;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _EmissionValue;

void main() {
#if SWITCH_MAIN_TEX
    vec4 c = _Color * texture(_MainTex, vUV);
#else
    vec4 c = _Color;  // no texture: white
#endif
    vec3 color = c.rgb + _EmissionColor.rgb * _EmissionValue;
    float f = _FogParams.y > 0.5 ? exp(-_FogParams.x * length(vWorldPos - _CameraPos)) : 1.0;
    fragColor = vec4(mix(_FogColor.rgb, color, f), c.a);
}
