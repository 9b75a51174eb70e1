/*
 * Holds what drawn UI elements share: a rectangle added on Awake if missing, the blended colour,
 * and helpers that turn local rectangles into screen vertices. The default Populate emits one
 * plain quad over the rect.
 */
#include "engine/ui/graphic.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Graphic);

void Graphic::Serialize(Archive& a) {
    Super::Serialize(a);
    a("color", color);
    a("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
    // Every drawn element needs a rectangle; a missing one gets the default size.
    if (gameObject() && !gameObject()->GetComponent<RectTransform>())
        gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

glm::vec4 Graphic::drawColor() const {
    glm::vec4 c = color * transitionTint;
    // Group and transition fades touch alpha alone: colour alpha 0.8, group 0.5 and transition 0.5
    // give 0.2.
    c.w *= drawState_.groupAlpha * transitionAlpha;
    return c;
}

void Graphic::Populate(UiMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt) return;
    // The batch is chosen first, since the quad goes into the current one.
    mesh.Use({}, clipOrNull());
    AddRectQuad(mesh, rt->rect(), {0, 0, 1, 1}, drawColor());
}

UiVertex Graphic::Vertex(glm::vec2 local, glm::vec2 uv, glm::vec4 c) const {
    auto* rt = rectTransform();
    return {rt ? rt->LocalToScreen(local) : local, uv, c};
}

void Graphic::AddRectQuad(UiMesh& mesh, const Rect& r, glm::vec4 uv, glm::vec4 c) const {
    // The lower corners take uv.w, the bottom v, which keeps the picture upright.
    mesh.AddQuad(Vertex({r.xMin(), r.yMin()}, {uv.x, uv.w}, c), Vertex({r.xMin(), r.yMax()}, {uv.x, uv.y}, c),
                 Vertex({r.xMax(), r.yMax()}, {uv.z, uv.y}, c),
                 Vertex({r.xMax(), r.yMin()}, {uv.z, uv.w}, c));
}

}  // namespace engine::ui
