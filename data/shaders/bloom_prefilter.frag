#version 330 core
in vec2 vUV;
out vec4 fragColor;

uniform sampler2D _Source;
uniform float _Threshold;

void main() {
    vec3 c = texture(_Source, vUV).rgb;
    float bright = max(c.r, max(c.g, c.b));
    float k = max(bright - _Threshold, 0.0) / max(bright, 1e-4);
    fragColor = vec4(c * k, 1.0);
}
