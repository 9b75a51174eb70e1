#pragma once
// Helpers on engine types: random picks, 2D ranges (x the lower, y the upper bound), component
// swizzles, heading angles, nearest points, text parsing, layers, animation layer weights by
// name, overlaps of a box or sphere collider and moving a character controller.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/math_types.h"
#include "engine/math/random.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Animator;
class BoxCollider;
class CharacterController;
class Collider;
class GameObject;
class SphereCollider;
}  // namespace engine

namespace Orvak::Common::Utility {

class ExtensionFunctions {
  public:
    // An element at a random index. An empty collection gives a default value and is logged.
    template <class T>
    static T Random(const std::vector<T>& list) {
        return Random(std::span<const T>(list));
    }
    template <class T, size_t N>
    static T Random(const std::array<T, N>& array) {
        return Random(std::span<const T>(array));
    }
    template <class T>
    static T Random(std::span<const T> items) {
        if (items.empty()) {
            ReportEmptyRandom();
            return T{};
        }
        return items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    }

    static float RandomBetween(const engine::Vector2& range);
    static bool InRange(const engine::Vector2& range, float value);
    static float Midpoint(const engine::Vector2& range);
    static float Clamp(const engine::Vector2& range, float value);
    static float Lerp(const engine::Vector2& range, float t);
    static float LerpUnclamped(const engine::Vector2& range, float t);
    // Along the shorter arc; t clamped to [0, 1].
    static float LerpAngle(const engine::Vector2& range, float t);
    // Clamped to [0, 1]; 0 for an empty range.
    static float InverseLerp(const engine::Vector2& range, float value);

    static engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }
    static engine::Vector2 XZ(const engine::Vector3& v) { return {v.x, v.z}; }
    static engine::Vector2 YZ(const engine::Vector3& v) { return {v.y, v.z}; }

    // 0 points along +y and angles grow towards +x.
    static float AngleInDegrees(const engine::Vector2& direction);
    static float AngleInRadians(const engine::Vector2& direction);
    // 0 points along +x.
    static engine::Vector2 AngleToVector2Direction(float degrees);
    static engine::Vector3 AngleToVector3Direction(float degrees);

    // The point of the segment start-end nearest to `point`.
    static engine::Vector3 NearestPointOnLine(const engine::Vector3& point, const engine::Vector3& start,
                                              const engine::Vector3& end);

    static std::array<float, 2> ToFloatArray(const engine::Vector2& v) { return {v.x, v.y}; }
    static std::array<float, 3> ToFloatArray(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
    // From the first components; missing ones read as 0.
    static engine::Vector2 ToVector2(std::span<const float> values);
    static engine::Vector3 ToVector3(std::span<const float> values);

    // "(1.5, 2, 3)" and "1.5,2,3" alike; the vector argument is not read. Parts that are not
    // numbers read as 0 and are logged.
    static engine::Vector2 Parse(const engine::Vector2& vector, std::string_view serialized);
    static engine::Vector3 Parse(const engine::Vector3& vector, std::string_view serialized);

    // Every index at which `part` occurs, each search starting after the previous match;
    // nothing when there is none (or `part` is empty).
    static std::optional<std::vector<int>> AllIndexOf(std::string_view text, std::string_view part);

    static void SetLayerRecursively(engine::GameObject* object, int layer);
    static void SetLayerRecursively(engine::GameObject* object, const std::string& layerName);

    // The weight of the animation layer of that name; an unknown name is logged (and reads 0).
    static void SetLayerWeight(engine::Animator* animator, const std::string& layerName, float weight);
    static float GetLayerWeight(const engine::Animator* animator, const std::string& layerName);

    // The colliders overlapping the box (centred at its object's position, half its size, its
    // object's rotation) or the sphere (its object's position, its radius); the collider's own
    // centre offset and the object's scale do not count.
    static std::vector<engine::Collider*> OverlapBox(
        const engine::BoxCollider* box, uint32_t mask,
        engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::UseGlobal);
    static std::vector<engine::Collider*> OverlapSphere(
        const engine::SphereCollider* sphere, uint32_t mask,
        engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::UseGlobal);

    // Moves the controller's object there: with the controller off, which would otherwise put
    // the object back where it stood.
    static void Teleport(engine::CharacterController* characterController, const engine::Vector3& position);

  private:
    static void ReportEmptyRandom();
};

}  // namespace Orvak::Common::Utility
