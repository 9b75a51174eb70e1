/*
 * Builds the geometry of a sprite or a plain coloured rectangle. Populate picks the texture batch,
 * optionally fits the rect to the sprite's proportions, and then emits one quad or hands over to
 * the sliced or filled path. Drawing goes through activeSprite, so an override replaces the
 * picture, while the preferred and native sizes still come from the saved sprite.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Image);

void Image::Serialize(Archive& a) {
    Super::Serialize(a);
    a("sprite", sprite);
    a("imageType", imageType);
    a("fillMethod", fillMethod);
    a("fillOrigin", fillOrigin);
    a("fillAmount", fillAmount);
    a("fillClockwise", fillClockwise);
    a("fillCenter", fillCenter);
    a("preserveAspect", preserveAspect);
}

float Image::preferredWidth() {
    return sprite ? sprite->rect.width : -1.0f;
}
float Image::preferredHeight() {
    return sprite ? sprite->rect.height : -1.0f;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    // With both anchors at one point, sizeDelta is the full size instead of an addition to the
    // anchor span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect.width, sprite->rect.height};
}

void Image::Populate(UiMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt) return;
    glm::vec4 c = drawColor();
    if (c.w <= 0.0f) return;
    const SpriteRef& sprite = activeSprite();
    UiTextureKey key;
    glm::vec4 uv(0, 0, 1, 1);
    if (sprite) {
        key.texture = sprite->texture;
        uv = sprite->uv();
    }
    mesh.Use(key, clipOrNull());
    Rect r = rt->rect();
    // Shrinks one side and recentres: a 200 by 100 rect with a square sprite becomes 100 wide,
    // moved right by 50. The height tests keep both ratios from dividing by zero.
    if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0 && imageType != Type::Sliced) {
        float aspect = sprite->rect.width / sprite->rect.height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    switch (imageType) {
        case Type::Sliced:
            if (sprite && sprite->border != glm::vec4(0.0f)) {
                PopulateSliced(mesh, r, c);
                return;
            }
            // A sprite without borders has nothing to slice and is drawn as one stretched quad.
            break;
        case Type::Filled:
            PopulateFilled(mesh, r, uv, c);
            return;
        default:
            break;
    }
    AddRectQuad(mesh, r, uv, c);
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& r, glm::vec4 c) {
    const SpriteRef& sprite = activeSprite();
    // Borders are sprite pixels; at 100 pixels per unit one pixel is one canvas unit.
    float unit = 100.0f / std::max(sprite->pixelsPerUnit, 0.01f);
    glm::vec4 b = sprite->border * unit;  // left, bottom, right, top
    // Borders larger than the rect shrink together.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    // Borders of 30 and 30 in a rect 40 wide get sx = 40 / 60 and become 20 each, so the columns
    // meet instead of overlapping.
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    glm::vec4 uv = sprite->uv();
    float tw = static_cast<float>(sprite->texture->width()),
          th = static_cast<float>(sprite->texture->height());
    // Texture cuts use the unscaled border in pixels, so a corner shows all of its source pixels
    // even when drawn smaller.
    const glm::vec4& pb = sprite->border;
    float us[4] = {uv.x, uv.x + pb.x / tw, uv.z - pb.z / tw, uv.z};
    // v runs from the top row down: the bottom edge of the rect is the largest v.
    float vs[4] = {uv.w, uv.w - pb.y / th, uv.y + pb.w / th, uv.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            Rect cell = Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]);
            // A side without a border, or a middle squeezed to nothing, yields empty cells that
            // need no quad.
            if (cell.width <= 0 || cell.height <= 0) continue;
            AddRectQuad(mesh, cell, {us[x], vs[y + 1], us[x + 1], vs[y]}, c);
        }
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& r, glm::vec4 uv, glm::vec4 c) {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (!(amount > 0.0f)) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        glm::vec4 puv = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // Rect and texture span are cut by the same fraction, so the sprite is revealed rather
            // than squeezed. At amount 0.25 and origin 1, a rect 200 wide draws its last 50 units
            // with the last quarter of u.
            float w = r.width * amount, du = (uv.z - uv.x) * amount;
            if (fillOrigin == 1) {
                part.x = r.xMax() - w;
                puv.x = uv.z - du;
            } else {
                puv.z = uv.x + du;
            }
            part.width = w;
        } else {
            float h = r.height * amount, dv = (uv.w - uv.y) * amount;
            if (fillOrigin == 1) {
                part.y = r.yMax() - h;
                puv.w = uv.y + dv;
            } else {
                // The bottom v stays fixed and the top v moves towards it, because v grows
                // downwards.
                puv.y = uv.w - dv;
            }
            part.height = h;
        }
        AddRectQuad(mesh, part, puv, c);
        return;
    }
    // Radial fills sweep from the origin edge's middle around the centre.
    glm::vec2 center = r.center();
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // The origin indexes a table of four angles, so values outside 0 to 3 are clamped.
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y pointing up, so a clockwise fill sweeps negatively.
    float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    // A full turn takes 64 triangles and half a turn 32, with at least 4 for tiny amounts.
    int steps = std::max(4, static_cast<int>(std::ceil(64.0f * amount)));
    auto pointAt = [&](float deg) {
        float rad = glm::radians(deg);
        glm::vec2 d(std::cos(rad), std::sin(rad));
        // Project the direction onto the rect's border.
        float tx = std::abs(d.x) > 1e-6f ? (r.width * 0.5f) / std::abs(d.x) : 1e30f;
        // The nearer side is the one the ray meets first. A direction parallel to a side gets a
        // huge distance, so the other axis decides.
        float ty = std::abs(d.y) > 1e-6f ? (r.height * 0.5f) / std::abs(d.y) : 1e30f;
        return center + d * std::min(tx, ty);
    };
    auto uvOf = [&](glm::vec2 p) {
        float fx = r.width > 0 ? (p.x - r.xMin()) / r.width : 0.0f;
        float fy = r.height > 0 ? (p.y - r.yMin()) / r.height : 0.0f;
        // The v term runs against y: a point on the lower edge gets uv.w.
        return glm::vec2(uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy);
    };
    glm::vec2 prev = pointAt(start);
    UiVertex vc = Vertex(center, uvOf(center), c);
    for (int i = 1; i <= steps; ++i) {
        glm::vec2 p = pointAt(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        // Each triangle joins the centre to two successive border points, forming a fan.
        mesh.AddTriangle(vc, Vertex(prev, uvOf(prev), c), Vertex(p, uvOf(p), c));
        prev = p;
    }
}

}  // namespace engine::ui
