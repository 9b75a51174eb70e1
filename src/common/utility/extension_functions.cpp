/*
 * Implements stateless static helpers over engine types, each working only from its arguments and
 * the engine services it calls. Text goes through one comma splitter shared by both Parse
 * overloads, and animator calls turn a layer name into an index through one lookup. The object and
 * collider helpers accept null and then do nothing or return an empty or zero result. Bad names
 * and unreadable numbers are logged rather than thrown.
 */
#include "common/utility/extension_functions.h"

#include <charconv>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace Orvak::Common::Utility {

namespace {

// Strips brackets and spaces from the two ends only: "(1.5" becomes "1.5", while a space inside "1
// 5" stays and makes the number unreadable. Other whitespace, such as tabs, is kept.
std::string_view Trim(std::string_view s) {
    auto keep = [](char c) { return c != '(' && c != ')' && c != ' '; };
    while (!s.empty() && !keep(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && !keep(s.back()))
        s.remove_suffix(1);
    return s;
}

// Fills `out` from the comma-separated parts of `text`.
template <size_t N>
void ParseComponents(std::string_view text, float (&out)[N]) {
    size_t start = 0;
    // Parts beyond N are never looked at, so "1,2,3" read into two components gives 1 and 2.
    for (size_t i = 0; i < N; ++i) {
        out[i] = 0.0f;
        if (start > text.size()) {
            engine::Log::Warning("cannot read a vector from \"{}\": too few numbers", text);
            return;
        }
        size_t comma = text.find(',', start);
        std::string_view part = Trim(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // The number must fill the whole part. For "2x" the parser reads 2 but stops at the x, so
        // the component is put back to 0.
        if (ec != std::errc() || end != part.data() + part.size()) {
            out[i] = 0.0f;
            engine::Log::Warning("cannot read a vector from \"{}\": \"{}\" is not a number", text, part);
        }
        // One past the end marks that no part is left. A trailing comma gives exactly size()
        // instead, which still counts as one more, empty part.
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    }
}

// Sets the parent first, then descends into each child. The object must not be null; the public
// overload checks that for the root.
void SetLayer(engine::GameObject* object, int layer) {
    object->setLayer(layer);
    for (auto* child : object->transform()->children())
        SetLayer(child->gameObject(), layer);
}

}  // namespace

void ExtensionFunctions::ReportEmptyRandom() {
    engine::Log::Error("ExtensionFunctions.Random on an empty collection: a default value is used");
}

float ExtensionFunctions::RandomBetween(const engine::Vector2& range) {
    return engine::Random::Range(range.x, range.y);
}

// Both bounds count as inside. If x is greater than y, no value is in range.
bool ExtensionFunctions::InRange(const engine::Vector2& range, float value) {
    return range.x <= value && value <= range.y;
}

float ExtensionFunctions::Midpoint(const engine::Vector2& range) {
    return (range.x + range.y) * 0.5f;
}

float ExtensionFunctions::Clamp(const engine::Vector2& range, float value) {
    return engine::Mathf::Clamp(value, range.x, range.y);
}

float ExtensionFunctions::Lerp(const engine::Vector2& range, float t) {
    return engine::Mathf::Lerp(range.x, range.y, t);
}

// A t outside 0 to 1 runs past the bounds: the range (10, 20) with t 1.5 gives 25.
float ExtensionFunctions::LerpUnclamped(const engine::Vector2& range, float t) {
    return engine::Mathf::LerpUnclamped(range.x, range.y, t);
}

float ExtensionFunctions::LerpAngle(const engine::Vector2& range, float t) {
    return engine::Mathf::LerpAngle(range.x, range.y, t);
}

float ExtensionFunctions::InverseLerp(const engine::Vector2& range, float value) {
    // Equal bounds would divide by zero below. A reversed range still works: (10, 0) with value
    // 2.5 gives -7.5 / -10 = 0.75.
    if (range.x == range.y) return 0.0f;
    return engine::Mathf::Clamp01((value - range.x) / (range.y - range.x));
}

float ExtensionFunctions::AngleInDegrees(const engine::Vector2& direction) {
    return AngleInRadians(direction) * engine::Mathf::Rad2Deg;
}

float ExtensionFunctions::AngleInRadians(const engine::Vector2& direction) {
    float length = glm::length(direction);
    // A vector this short has no usable heading, and dividing by its length could give infinities
    // or NaN.
    if (length <= 1e-5f) return 0.0f;
    engine::Vector2 n = direction / length;
    // Passing x before y measures from +y instead of the usual +x: (1, 0) gives a quarter turn and
    // (0, -1) a half turn. Headings towards -x come out negative.
    return std::atan2(n.x, n.y);
}

// Not the inverse of AngleInDegrees, which starts at the other axis: 90 gives about (0, 1) here,
// and that direction reads back as about 0.
engine::Vector2 ExtensionFunctions::AngleToVector2Direction(float degrees) {
    float r = degrees * engine::Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

// The same angle laid in the horizontal plane, with z in place of y, so 90 gives about (0, 0, 1).
engine::Vector3 ExtensionFunctions::AngleToVector3Direction(float degrees) {
    float r = degrees * engine::Mathf::Deg2Rad;
    return {std::cos(r), 0.0f, std::sin(r)};
}

engine::Vector3 ExtensionFunctions::NearestPointOnLine(const engine::Vector3& point,
                                                       const engine::Vector3& start,
                                                       const engine::Vector3& end) {
    engine::Vector3 line = end - start;
    float length = glm::length(line);
    // Both ends coincide, so there is no direction to project on.
    if (length <= 1e-6f) return start;
    engine::Vector3 dir = line / length;
    // Distance along the segment, held between its ends. From (0, 0, 0) to (10, 0, 0), the point
    // (12, 3, 0) projects to 12, is cut to 10 and gives the end point.
    float along = engine::Mathf::Clamp(glm::dot(point - start, dir), 0.0f, length);
    return start + dir * along;
}

engine::Vector2 ExtensionFunctions::ToVector2(std::span<const float> values) {
    engine::Vector2 v(0.0f);
    // Stops at whichever runs out first, so surplus values are ignored.
    for (size_t i = 0; i < 2 && i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

engine::Vector3 ExtensionFunctions::ToVector3(std::span<const float> values) {
    engine::Vector3 v(0.0f);
    for (size_t i = 0; i < 3 && i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

// The unnamed vector only selects the overload, and with it how many components are read.
engine::Vector2 ExtensionFunctions::Parse(const engine::Vector2&, std::string_view serialized) {
    float c[2];
    ParseComponents(serialized, c);
    return {c[0], c[1]};
}

engine::Vector3 ExtensionFunctions::Parse(const engine::Vector3&, std::string_view serialized) {
    float c[3];
    ParseComponents(serialized, c);
    return {c[0], c[1], c[2]};
}

std::optional<std::vector<int>> ExtensionFunctions::AllIndexOf(std::string_view text, std::string_view part) {
    // An empty part matches everywhere and would not move the search forward, so the loop below
    // would never end.
    if (part.empty()) return std::nullopt;
    std::vector<int> found;
    // Stepping by the length of the part keeps matches from overlapping: "aa" in "aaaa" is found
    // at 0 and 2, not at 1.
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        found.push_back(static_cast<int>(at));
    if (found.empty()) return std::nullopt;
    return found;
}

void ExtensionFunctions::SetLayerRecursively(engine::GameObject* object, int layer) {
    if (object) SetLayer(object, layer);
}

void ExtensionFunctions::SetLayerRecursively(engine::GameObject* object, const std::string& layerName) {
    int layer = engine::Layers::NameToLayer(layerName);
    // Stops before any object is touched, so an unknown name leaves the whole hierarchy as it was.
    if (layer < 0) {
        engine::Log::Error("SetLayerRecursively: unknown layer \"{}\"", layerName);
        return;
    }
    SetLayerRecursively(object, layer);
}

namespace {
// Gives a negative index when there is no animator, silently, or no such layer, with a log entry.
// `what` names the calling helper in that entry.
int LayerOf(const engine::Animator* animator, const std::string& layerName, const char* what) {
    if (!animator) return -1;
    int layer = animator->GetLayerIndex(layerName);
    if (layer < 0)
        engine::Log::Error("{}: the animator of \"{}\" has no layer \"{}\"", what,
                           animator->gameObject() ? animator->gameObject()->name() : "", layerName);
    return layer;
}
}  // namespace

void ExtensionFunctions::SetLayerWeight(engine::Animator* animator, const std::string& layerName,
                                        float weight) {
    int layer = LayerOf(animator, layerName, "SetLayerWeight");
    // A non-negative index also proves that the animator is not null, so no separate check is
    // needed.
    if (layer >= 0) animator->SetLayerWeight(layer, weight);
}

float ExtensionFunctions::GetLayerWeight(const engine::Animator* animator, const std::string& layerName) {
    int layer = LayerOf(animator, layerName, "GetLayerWeight");
    return layer >= 0 ? animator->GetLayerWeight(layer) : 0.0f;
}

std::vector<engine::Collider*> ExtensionFunctions::OverlapBox(const engine::BoxCollider* box, uint32_t mask,
                                                              engine::QueryTriggerInteraction triggers) {
    if (!box) return {};
    auto* t = box->transform();
    // The query takes half extents, so a size of (2, 4, 6) is passed as (1, 2, 3). The result is
    // not filtered here, not even for the box itself.
    return engine::Physics::OverlapBox(t->position(), box->size() * 0.5f, t->rotation(), mask, triggers);
}

std::vector<engine::Collider*> ExtensionFunctions::OverlapSphere(const engine::SphereCollider* sphere,
                                                                 uint32_t mask,
                                                                 engine::QueryTriggerInteraction triggers) {
    if (!sphere) return {};
    return engine::Physics::OverlapSphere(sphere->transform()->position(), sphere->radius(), mask, triggers);
}

void ExtensionFunctions::Teleport(engine::CharacterController* characterController,
                                  const engine::Vector3& position) {
    if (!characterController) return;
    characterController->setEnabled(false);
    characterController->transform()->setPosition(position);
    characterController->setEnabled(true);
}

}  // namespace Orvak::Common::Utility
