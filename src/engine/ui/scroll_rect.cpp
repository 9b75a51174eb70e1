/*
 * Scrolls by changing the content's anchoredPosition, from drags, the wheel, inertia or a set
 * position. Bounds measures the content in viewport space, ClampOffset turns that into a
 * correction, and MoveContent applies it and updates the stored layout. Drag and wheel clamp
 * straight after moving; LateUpdate clamps again every frame, which also catches content that
 * changed size. dragging_ keeps inertia out while the pointer is in control.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(ScrollRect);

void ScrollRect::Serialize(Archive& a) {
    Super::Serialize(a);
    a("content", content);
    a("viewport", viewport);
    a("horizontal", horizontal);
    a("vertical", vertical);
    a("inertia", inertia);
    a("decelerationRate", decelerationRate);
    a("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::view() const {
    if (auto* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::UnitsPerPixel() const {
    auto* v = view();
    if (!v) return 1.0f;
    // The first matrix column's length is pixels per unit: a canvas drawn at scale 2 gives 0.5
    // units per pixel. A collapsed matrix falls back to 1.
    float k = glm::length(glm::vec2(v->localToScreen()[0]));
    return k > 1e-6f ? 1.0f / k : 1.0f;
}

// Boxes all four content corners, since content may be rotated or scaled against the viewport. On
// false the outputs are left unwritten.
bool ScrollRect::Bounds(Rect& cb, Rect& vr) const {
    auto* c = content.get();
    auto* v = view();
    if (!c || !v) return false;
    vr = v->rect();
    glm::mat3 toView = glm::inverse(v->localToScreen()) * c->localToScreen();
    const Rect& r = c->rect();
    glm::vec2 pts[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& p : pts) {
        glm::vec2 q(toView * glm::vec3(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    cb = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    return true;
}

// Content smaller than the view is pinned left and top; larger content moves only to close a gap.
// With a view from 0 to 100 and content from -150 to 50, the right edge falls short and x is 50.
// Disabled axes stay 0.
glm::vec2 ScrollRect::ClampOffset() const {
    Rect cb, vr;
    if (!Bounds(cb, vr)) return {0, 0};
    glm::vec2 off(0.0f);
    if (horizontal) {
        if (cb.width <= vr.width)
            off.x = vr.xMin() - cb.xMin();
        else if (cb.xMin() > vr.xMin())
            off.x = vr.xMin() - cb.xMin();
        else if (cb.xMax() < vr.xMax())
            off.x = vr.xMax() - cb.xMax();
    }
    if (vertical) {
        if (cb.height <= vr.height)
            off.y = vr.yMax() - cb.yMax();
        else if (cb.yMax() < vr.yMax())
            off.y = vr.yMax() - cb.yMax();
        else if (cb.yMin() > vr.yMin())
            off.y = vr.yMin() - cb.yMin();
    }
    return off;
}

void ScrollRect::MoveContent(glm::vec2 d) {
    auto* c = content.get();
    if (!c) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d == glm::vec2(0.0f)) return;
    c->anchoredPosition += d;
    // Keep the layout results in step so several moves in one frame clamp correctly.
    c->SetLayoutResult(c->rect(), c->localToScreen() * glm::mat3(1, 0, 0, 0, 1, 0, d.x, d.y, 1));
}

void ScrollRect::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    // Below one unit per second the flick counts as finished and the speed is zeroed.
    if (!dragging_ && inertia && dt > 0.0f && glm::length(velocity_) > 1.0f) {
        MoveContent(velocity_ * dt);
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, half a
        // second leaves about 37 percent of the speed.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    } else if (!dragging_) {
        velocity_ = {0, 0};
    }
    glm::vec2 off = ClampOffset();
    if (off != glm::vec2(0.0f)) {
        MoveContent(off);
        // Reaching a limit ends the flick on both axes. During a drag the speed is kept for the
        // release.
        if (!dragging_) velocity_ = {0, 0};
    }
}

// Stops a running flick before any drag starts.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    // Count the movement from the press, also the part before the drag threshold.
    lastPosition_ = e.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    glm::vec2 d = (e.position - lastPosition_) * UnitsPerPixel();
    lastPosition_ = e.position;
    MoveContent(d);
    MoveContent(ClampOffset());
    float dt = Time::unscaledDeltaTime();
    // Averages the old speed with this move's, so one jerky event does not decide the flick: from
    // rest, 10 units in 0.02 s give 250, not 500. A zero dt would divide by zero.
    if (dt > 0.0f) velocity_ = glm::mix(velocity_, d / dt, 0.5f);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    glm::vec2 d = e.scrollDelta * scrollSensitivity;
    d.y = -d.y;  // wheel up shows what is above
    // A view that scrolls only vertically also accepts a sideways wheel, when there is no vertical
    // movement.
    if (vertical && !horizontal) d = {0, d.y != 0 ? d.y : -d.x};
    MoveContent(d);
    MoveContent(ClampOffset());
    onValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Rect cb, vr;
    if (!Bounds(cb, vr)) return {0, 0};
    glm::vec2 n(0.0f);
    // Scrolled distance over the hidden length: content 200 wide starting 50 left of a 100 wide
    // view gives 0.5. Without hidden length the axis reads 0.
    if (cb.width > vr.width) n.x = (vr.xMin() - cb.xMin()) / (cb.width - vr.width);
    if (cb.height > vr.height) n.y = (vr.yMin() - cb.yMin()) / (cb.height - vr.height);
    return glm::clamp(n, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollRect::setNormalizedPosition(glm::vec2 n) {
    Rect cb, vr;
    if (!Bounds(cb, vr)) return;
    glm::vec2 d(0.0f);
    // Inverse of normalizedPosition: finds where the content's edge should be and moves by the
    // difference.
    if (cb.width > vr.width) d.x = (vr.xMin() - n.x * (cb.width - vr.width)) - cb.xMin();
    if (cb.height > vr.height) d.y = (vr.yMin() - n.y * (cb.height - vr.height)) - cb.yMin();
    MoveContent(d);
}

}  // namespace engine::ui
