/*
 * Draws a texture as a single quad over the element's rect, cut to uvRect and tinted by the draw
 * colour. Nothing is emitted without a RectTransform or when the colour is fully transparent.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(RawImage);

void RawImage::Serialize(Archive& a) {
    Super::Serialize(a);
    a("texture", texture);
    a("uvRect", uvRect);
}

void RawImage::Populate(UiMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt) return;
    glm::vec4 c = drawColor();
    if (c.w <= 0.0f) return;
    UiTextureKey key;
    key.texture = texture.shared();
    mesh.Use(key, clipOrNull());
    // uvRect counts v from the bottom; texture rows run from the top.
    glm::vec4 uv(uvRect.x, 1.0f - (uvRect.y + uvRect.w), uvRect.x + uvRect.z, 1.0f - uvRect.y);
    // With uvRect y 0 and height 0.25, v runs from 0.75 to 1.
    AddRectQuad(mesh, rt->rect(), uv, c);
}

}  // namespace engine::ui
