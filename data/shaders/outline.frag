#version 330 core
// The highlight hull around an interactable: an enlarged copy of its primitives, drawn with its
// front faces culled so only the rim outside the object shows, in the chapter's outline colour.
out vec4 fragColor;

uniform vec4 _OutlineColor;

void main() {
    fragColor = vec4(_OutlineColor.rgb, 1.0);
}
