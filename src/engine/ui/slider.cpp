/*
 * Maps a value in a range to the anchors of a fill and a handle, and pointer positions back to a
 * value. Every change goes through Set, which clamps, ignores equal values, moves the visuals and
 * only then notifies. Visuals are also refreshed each LateUpdate, so edits to range or direction
 * show without a call. Press and drag share UpdateFromPointer, and the release reports the final
 * value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Slider);

void Slider::Serialize(Archive& a) {
    Super::Serialize(a);
    a("fillRect", fillRect);
    a("handleRect", handleRect);
    a("direction", direction);
    a("minValue", minValue);
    a("maxValue", maxValue);
    a("wholeNumbers", wholeNumbers);
    a("value", value_);
    a("onValueChanged", onValueChanged.persistentCalls);
    a("onDragEnded", onDragEnded.persistentCalls);
    // Clamping waits until range and wholeNumbers have been read, as it depends on them.
    if (a.reading()) value_ = Clamp(value_);
}

void Slider::OnEnable() {
    Super::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Super::LateUpdate();
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and infinities become the lower bound, so they never reach the anchors.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so pushing past an end already reached raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works: from 10 down to 0, the value
    // 7.5 gives 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

// Only anchors change, so the parts follow their parent's size. At 0.3 from right to left the fill
// spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (auto* f = fillRect.get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        if (reverse)
            mn[axis] = 1.0f - n;
        else
            mx[axis] = n;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (auto* h = handleRect.get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        float p = reverse ? 1.0f - n : n;
        mn[axis] = mx[axis] = p;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::UpdateFromPointer(glm::vec2 screen) {
    // The track: the area the handle or the fill moves in.
    RectTransform* track = nullptr;
    // Anchors are fractions of the parent, so the pointer must be measured in that same parent for
    // the handle to land under it.
    if (auto* h = handleRect.get()) track = h->parentRect();
    if (!track)
        if (auto* f = fillRect.get()) track = f->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    glm::vec2 local = track->ScreenToLocal(screen);
    const Rect& r = track->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0.0f) return;
    float n = vertical ? (local.y - r.yMin()) / len : (local.x - r.xMin()) / len;
    setNormalizedValue(reverse ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Super::OnPointerDown(e);
    // The base handler's early return does not stop this one, so the check is repeated.
    if (!IsInteractable()) return;
    moving_ = true;
    UpdateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    // Set here too, so a drag accepted only after a refused press still ends with onDragEnded.
    moving_ = true;
    UpdateFromPointer(e.position);
}

void Slider::OnPointerUp(PointerEventData& e) {
    Super::OnPointerUp(e);
    // A press without a drag also reports, even if the value did not change. The flag is cleared
    // before the callback runs.
    if (moving_) {
        moving_ = false;
        onDragEnded.Invoke(value_);
    }
}

}  // namespace engine::ui
