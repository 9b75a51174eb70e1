#pragma once
// Keyframed curve for designer data: cubic Hermite segments between keys, with wrap modes
// before the first key and after the last.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    bool operator==(const Keyframe&) const = default;
};

// ClampForever behaves as Clamp: both hold the end key's value.
enum class WrapMode { Clamp, ClampForever, Loop, PingPong };

const char* WrapModeName(WrapMode mode);
std::optional<WrapMode> ParseWrapMode(const std::string& name);

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are sorted by time; later keys with an existing time are dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 with no keys, the key's value with one.
    float Evaluate(float time) const;

    // Index of the new key, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    // {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": .., "postWrapMode": ..};
    // keys may also be objects {"time", "value", "inTangent", "outTangent"} (tangents default 0).
    // Errors name the path inside the curve, e.g. "keys[2].time: expected a number".
    static Result<AnimationCurve> FromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json ToJson() const;

    bool operator==(const AnimationCurve&) const = default;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
