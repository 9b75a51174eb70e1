/*
 * Reads animation clips and prepares them for playback. Serialize handles the raw curves and
 * events, then OnLoaded runs Resolve, which turns each property string into a kind with an axis or
 * float name, drops unknown ones, settles the length and sorts the events. For clips built in
 * code, AddCurve and AddEvent do this work item by item.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimationClip);

// kind, axis and floatName are not stored, because ParseProperty derives them from property.
void AnimationClipCurve::Serialize(Archive& a) {
    a("path", path);
    a("property", property);
    a("curve", curve);
}

void AnimationClipEvent::Serialize(Archive& a) {
    a("time", time);
    a("function", function);
    a("string", stringParameter);
    a("float", floatParameter);
    a("int", intParameter);
}

void AnimationClip::Serialize(Archive& a) {
    Super::Serialize(a);
    a("length", length_);
    a("loop", loop_);
    a("curves", curves_);
    a("events", events_);
}

bool AnimationClip::ParseProperty(const std::string& property, AnimatedProperty& kind, int& axis,
                                  std::string& floatName) {
    // The prefix is 9 characters long, so a bare "material." is refused, while "material.x" is a
    // float named x, not an axis.
    if (property.rfind("material.", 0) == 0 && property.size() > 9) {
        kind = AnimatedProperty::Float;
        floatName = property.substr(9);
        axis = 0;
        return true;
    }
    auto dot = property.find('.');
    // Exactly one character must follow the first dot: "position.y" has its dot at 8 and size 10,
    // and gives axis 1.
    if (dot == std::string::npos || dot + 2 != property.size()) return false;
    auto head = property.substr(0, dot);
    char c = property[dot + 1];
    if (c < 'x' || c > 'z') return false;
    axis = c - 'x';
    if (head == "position")
        kind = AnimatedProperty::Position;
    else if (head == "rotation")
        kind = AnimatedProperty::Rotation;
    else if (head == "scale")
        kind = AnimatedProperty::Scale;
    else
        return false;
    return true;
}

void AnimationClip::Resolve() {
    float last = 0.0f;
    for (size_t i = 0; i < curves_.size();) {
        auto& c = curves_[i];
        if (!ParseProperty(c.property, c.kind, c.axis, c.floatName)) {
            Log::Error(
                "{}: /curves/{}/property: unknown property \"{}\" (position.x, rotation.y, scale.z, "
                "material.<name>...)",
                path(), i, c.property);
            curves_.erase(curves_.begin() + static_cast<long>(i));
            // The next curve has moved into slot i, so i must not advance.
            continue;
        }
        if (!c.curve.keys().empty()) last = std::max(last, c.curve.keys().back().time);
        ++i;
    }
    // A positive length stands; otherwise curves ending at 1 and 2.5 give 2.5.
    if (length_ <= 0.0f) length_ = last;
    // The stable sort keeps events with equal times in their listed order.
    std::stable_sort(events_.begin(), events_.end(), [](auto& x, auto& y) { return x.time < y.time; });
}

void AnimationClip::OnLoaded() {
    Resolve();
}

bool AnimationClip::AddCurve(const std::string& p, const std::string& property, AnimationCurve curve) {
    AnimationClipCurve c;
    c.path = p;
    c.property = property;
    c.curve = std::move(curve);
    if (!ParseProperty(property, c.kind, c.axis, c.floatName)) return false;
    // After setLength the length stays as set, even when a key lies beyond it.
    if (!c.curve.keys().empty() && !explicitLength_) length_ = std::max(length_, c.curve.keys().back().time);
    curves_.push_back(std::move(c));
    return true;
}

void AnimationClip::AddEvent(AnimationClipEvent e) {
    events_.push_back(std::move(e));
    std::stable_sort(events_.begin(), events_.end(), [](auto& x, auto& y) { return x.time < y.time; });
}

}  // namespace engine
