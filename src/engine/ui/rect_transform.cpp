/*
 * Turns anchors, pivot and offsets into a rect around the pivot and a matrix to screen pixels.
 * ApplyLayout needs the parent's finished rect and matrix, so parents must be laid out before
 * children. Conversions, corners and hit tests read only the stored result, so an edited anchor or
 * offset shows up there after the next ApplyLayout.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(RectTransform);

namespace {
// Shared by all RectTransforms and raised on each stored result, so a changed serial means a newer
// layout; 0 means none was stored yet.
uint64_t g_layoutSerial = 0;
}

// Columns are the images of the x axis, the y axis and the origin: scale acts first, then
// rotation, then translation.
glm::mat3 Trs2D(glm::vec2 t, float degrees, glm::vec2 s) {
    float r = glm::radians(degrees);
    float c = std::cos(r), sn = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

void RectTransform::Serialize(Archive& a) {
    a("anchorMin", anchorMin);
    a("anchorMax", anchorMax);
    a("pivot", pivot);
    a("anchoredPosition", anchoredPosition);
    a("sizeDelta", sizeDelta);
}

void RectTransform::SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    auto* p = parentRect();
    float parentSize = p ? (i == 0 ? p->rect().width : p->rect().height) : 0.0f;
    // The anchors' span already gives part of the size. For size 200 in a parent 300 wide with
    // anchors 0.25 and 0.75, the span is 150 and sizeDelta becomes 50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

// Ancestors without a RectTransform are skipped; null at the top.
RectTransform* RectTransform::parentRect() const {
    auto* t = transform();
    for (auto* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* r = p->gameObject()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

void RectTransform::ApplyLayout(const Rect& pr, const glm::mat3& parentToScreen) {
    glm::vec2 pmin = pr.min(), psize = pr.size();
    glm::vec2 amin = pmin + psize * anchorMin;
    glm::vec2 amax = pmin + psize * anchorMax;
    // In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give a width of 180; a centred
    // pivot makes the rect run from -90 to 90.
    glm::vec2 size = amax - amin + sizeDelta;
    glm::vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
    Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    float angle = 0.0f;
    glm::vec2 scale(1.0f);
    if (auto* t = transform()) {
        const glm::quat& q = t->localRotation();
        glm::vec3 x = q * glm::vec3(1, 0, 0);
        // If the rotated x axis points straight along z, its screen direction is only rounding
        // noise, so the angle stays 0.
        if (std::abs(x.x) > 1e-6f || std::abs(x.y) > 1e-6f) angle = glm::degrees(std::atan2(x.y, x.x));
        scale = glm::vec2(t->localScale());
    }
    // The pivot is the local origin, so rotation and scale turn about it.
    SetLayoutResult(r, parentToScreen * Trs2D(pivotPos, angle, scale));
}

void RectTransform::SetLayoutResult(const Rect& r, const glm::mat3& m) {
    rect_ = r;
    toScreen_ = m;
    layoutSerial_ = ++g_layoutSerial;
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    return glm::vec2(toScreen_ * glm::vec3(local, 1.0f));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    return glm::vec2(glm::inverse(toScreen_) * glm::vec3(screen, 1.0f));
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    return {LocalToScreen({rect_.xMin(), rect_.yMin()}), LocalToScreen({rect_.xMin(), rect_.yMax()}),
            LocalToScreen({rect_.xMax(), rect_.yMax()}), LocalToScreen({rect_.xMax(), rect_.yMin()})};
}

Rect RectTransform::screenRect() const {
    auto c = GetScreenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    float det = glm::determinant(toScreen_);
    // A zero scale makes the matrix impossible to invert; such an element contains no point.
    if (std::abs(det) < 1e-12f) return false;
    glm::vec2 l = ScreenToLocal(screen);
    return l.x >= rect_.xMin() && l.x <= rect_.xMax() && l.y >= rect_.yMin() && l.y <= rect_.yMax();
}

}  // namespace engine::ui
