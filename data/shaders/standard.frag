#version 330 core
#include "lighting.glsl"

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform float _Glossiness;
uniform float _EmissionValue;
uniform vec4 _OutlineColor;
uniform float _Outline;

void main() {
#if SWITCH_MAIN_TEX
    vec4 albedo = _Color * texture(_MainTex, vUV);
#else
    vec4 albedo = _Color;  // no texture: white
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(_CameraPos - vWorldPos);
    vec3 specular;
    vec3 direct = DirectLight(vWorldPos, n, v, _Glossiness, specular);
    vec3 color = albedo.rgb * (IndirectLight(n, vUV2) + direct) + specular;
    // Most surfaces neither glow nor wear an outline; these branches are the same for every pixel.
#if SWITCH_EMISSION
    if (_EmissionValue != 0.0 && _EmissionColor.rgb != vec3(0.0))
        color += _EmissionColor.rgb * texture(_EmissionMap, vUV).rgb * _EmissionValue;
#endif
#if SWITCH_OUTLINE
    float outline = _Outline * _OutlineColor.a;
    if (outline > 0.0) {
        float edge = 1.0 - max(dot(n, v), 0.0);
        color = mix(color, _OutlineColor.rgb, clamp(edge * edge * edge * outline, 0.0, 1.0));
    }
#endif
    fragColor = vec4(ApplyFog(color, vWorldPos), albedo.a);
}
