#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aColor;

uniform mat4 _ViewProj;

out vec4 vColor;

void main() {
    vColor = aColor;
    gl_Position = _ViewProj * vec4(aPosition, 1.0);
}
