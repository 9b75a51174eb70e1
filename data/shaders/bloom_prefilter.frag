#version 330 core
// Bloom's first step: the bright part of the scene at a quarter of its size. Each pixel covers
// 4x4 scene texels, read as four bilinear taps of 2x2; each tap is thresholded on its own.
in vec2 vUV;
out vec4 fragColor;

uniform sampler2D _Source;
uniform vec2 _SourceTexel;  // the size of one scene texel in UV
uniform float _Threshold;

vec3 Bright(vec2 uv) {
    vec3 c = texture(_Source, uv).rgb;
    float bright = max(c.r, max(c.g, c.b));
    return c * (max(bright - _Threshold, 0.0) / max(bright, 1e-4));
}

void main() {
    vec2 d = _SourceTexel;
    vec3 c = Bright(vUV + vec2(-d.x, -d.y)) + Bright(vUV + vec2(d.x, -d.y)) + Bright(vUV + vec2(-d.x, d.y)) +
             Bright(vUV + d);
    fragColor = vec4(c * 0.25, 1.0);
}
