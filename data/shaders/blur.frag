#version 330 core
// One axis of a 9-tap Gaussian blur.
in vec2 vUV;
out vec4 fragColor;

uniform sampler2D _Source;
uniform vec2 _Direction;  // the distance between taps along the blur axis, in UV

void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(_Source, vUV).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(_Source, vUV + _Direction * float(i)).rgb * w[i];
        c += texture(_Source, vUV - _Direction * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
