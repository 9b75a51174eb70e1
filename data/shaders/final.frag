#version 330 core
// The final pass: the scene scaled to the window, bloom added, colour-grading brightness, and
// the hallucination's wobble and colour split.
in vec2 vUV;
out vec4 fragColor;

uniform sampler2D _Source;
uniform sampler2D _Bloom;
uniform float _BloomIntensity;
uniform float _Brightness;  // multiplier
uniform float _HallucinationStrength;
uniform vec4 _Time;

void main() {
    vec2 uv = vUV;
#if SWITCH_HALLUCINATION
    float h = clamp(_HallucinationStrength, 0.0, 1.0);
    if (h > 0.0) {
        uv += vec2(sin(uv.y * 14.0 + _Time.y * 2.3), cos(uv.x * 11.0 + _Time.y * 1.7)) * 0.008 * h;
    }
#endif
    vec3 c = texture(_Source, uv).rgb;
#if SWITCH_HALLUCINATION
    if (h > 0.0) {
        vec2 split = vec2(0.006 * h, 0.0);
        c.r = texture(_Source, uv + split).r;
        c.b = texture(_Source, uv - split).b;
        c = mix(c, c.gbr, 0.25 * h);
    }
#endif
#if SWITCH_BLOOM
    c += texture(_Bloom, vUV).rgb * _BloomIntensity;
#endif
    c *= _Brightness;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
