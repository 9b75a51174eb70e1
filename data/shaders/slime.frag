#version 330 core
#include "lighting.glsl"

// Slime: the standard surface with its texture flowing slowly and a glow that breathes with
// the global slime timer.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _EmissionValue;
uniform float _SlimeTimer;

void main() {
    float t = _SlimeTimer * 20.0;
    vec2 uv = vUV + vec2(sin(t * 0.7 + vUV.y * 6.0), cos(t * 0.5 + vUV.x * 6.0)) * 0.03;
#if SWITCH_MAIN_TEX
    vec4 albedo = _Color * texture(_MainTex, uv);
#else
    vec4 albedo = _Color;  // no texture: white
#endif
    vec3 n = normalize(vNormal);
    vec3 v = normalize(_CameraPos - vWorldPos);
    vec3 specular;
    vec3 direct = DirectLight(vWorldPos, n, v, max(_Glossiness, 0.7), specular);
    vec3 color = albedo.rgb * (IndirectLight(n, vUV2) + direct) + specular;
    color += _EmissionColor.rgb * (0.75 + 0.25 * sin(t * 2.0)) * _EmissionValue;
    fragColor = vec4(ApplyFog(color, vWorldPos), albedo.a);
}
