/*
 * Keeps keyframes sorted by time, one per time, and samples them as cubic Hermite segments. Key
 * lists from the constructors, the factories and JSON all pass through SetKeys, which sorts them
 * and drops repeated times, while AddKey inserts a single key in place; the binary search in
 * Evaluate relies on that order. Evaluate maps a time outside the keys through the wrap modes,
 * then blends the two keys around it. FromJson stops at the first bad value and returns an error
 * with its path.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// The candidates ParseWrapMode tries. A new mode needs an entry here and a case in WrapModeName,
// or its name will not parse.
constexpr WrapMode kWrapModes[] = {WrapMode::Clamp, WrapMode::ClampForever, WrapMode::Loop,
                                   WrapMode::PingPong};

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Each key is weighted by a cubic in s, the fraction of the segment covered. With flat tangents,
// values 0 and 10 give 1.5625 at s = 0.25 and 5 at s = 0.5.
float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    // Written as a negation so that a NaN width is caught along with zero, before the division by
    // dt.
    if (!(dt > 0.0f)) return k1.value;
    // An infinite tangent marks a step: hold the earlier value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, so they are multiplied by dt to match s, which runs
    // from 0 to 1.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * dt * k0.outTangent +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * dt * k1.inTangent;
}

// Stream output drops trailing zeros, so an error shows 0.5 where std::to_string would show
// 0.500000.
std::string FormatNumber(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

Result<float> ReadNumber(const nlohmann::ordered_json& json, const std::string& path) {
    if (!json.is_number()) return Error{path + ": expected a number, got " + json.dump()};
    const float v = json.get<float>();
    // Checked after narrowing to float: a number such as 1e39 is valid JSON but does not fit.
    // Times read from JSON are therefore finite and can be sorted.
    if (!std::isfinite(v)) return Error{path + ": number out of range, got " + json.dump()};
    return v;
}

Result<WrapMode> ReadWrapMode(const nlohmann::ordered_json& json, const std::string& path) {
    std::optional<WrapMode> mode;
    if (json.is_string()) mode = ParseWrapMode(json.get<std::string>());
    // A value that is not a string leaves mode empty, so it shares this error with an unknown
    // name.
    if (!mode)
        return Error{path + ": expected \"Clamp\", \"ClampForever\", \"Loop\" or \"PingPong\", got " +
                     json.dump()};
    return *mode;
}

Result<Keyframe> ReadKey(const nlohmann::ordered_json& json, const std::string& path) {
    Keyframe key;
    // Fields and names run in parallel, in the order of the array form; the loops below match them
    // by index.
    float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    static const char* const names[] = {"time", "value", "inTangent", "outTangent"};
    if (json.is_array()) {
        if (json.size() != 4)
            return Error{path + ": expected [time, value, inTangent, outTangent], got " + json.dump()};
        for (std::size_t i = 0; i < 4; ++i) {
            auto v = ReadNumber(json[i], path + "[" + std::to_string(i) + "]");
            if (!v) return Error{v.error()};
            *fields[i] = *v;
        }
        return key;
    }
    if (!json.is_object())
        return Error{path + ": expected [time, value, inTangent, outTangent] or an object, got " +
                     json.dump()};
    // Unknown names are rejected before any value is read. Otherwise a misspelt tangent would
    // silently become 0.
    for (const auto& [name, item] : json.items()) {
        // The JSON name is a std::string, so this compares text, not pointers.
        const auto* it = std::find(std::begin(names), std::end(names), name);
        if (it == std::end(names)) return Error{path + "." + name + ": unknown field"};
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const auto it = json.find(names[i]);
        if (it == json.end()) {
            // Only time and value, the first two names, are required; a missing tangent keeps the
            // Keyframe default of 0.
            if (i < 2) return Error{path + "." + names[i] + ": missing"};
            continue;
        }
        auto v = ReadNumber(*it, path + "." + names[i]);
        if (!v) return Error{v.error()};
        *fields[i] = *v;
    }
    return key;
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Clamp:
            return "Clamp";
        case WrapMode::ClampForever:
            return "ClampForever";
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
    }
    return "Clamp";
}

std::optional<WrapMode> ParseWrapMode(const std::string& name) {
    // Compares against WrapModeName so that reading and writing share one spelling. The match is
    // case-sensitive.
    for (WrapMode mode : kWrapModes)
        if (name == WrapModeName(mode)) return mode;
    return std::nullopt;
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Both tangents equal the slope of the line, which makes the cubic straight. Equal times would
    // divide by zero; they get slope 0, and SetKeys then keeps just the start key.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // NaN compares false with everything and would slip past the range checks below, so it is
    // answered here.
    if (keys_.size() == 1 || std::isnan(time)) return first.value;
    const float span = last.time - first.time;
    if (time < first.time) {
        if (preWrapMode == WrapMode::Loop) {
            // Offsets are measured from the first key. With keys from 0 to 4, time -1 loops to 3.
            time = first.time + Mathf::Repeat(time - first.time, span);
        } else if (preWrapMode == WrapMode::PingPong) {
            time = first.time + Mathf::PingPong(time - first.time, span);
        } else {
            return first.value;
        }
    } else if (time > last.time) {
        if (postWrapMode == WrapMode::Loop) {
            time = first.time + Mathf::Repeat(time - first.time, span);
        } else if (postWrapMode == WrapMode::PingPong) {
            // With keys from 0 to 4, time 5 has run one unit back from the end and reads the curve
            // at 3.
            time = first.time + Mathf::PingPong(time - first.time, span);
        } else {
            return last.value;
        }
    }
    // Catches the last key's own time, and a wrapped time that lands on it. No key lies strictly
    // after that time, so the search below would have no segment end to return.
    if (time >= last.time) return last.value;
    // First key strictly after `time`; the segment starts one before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, EarlierKey);
    if (next == keys_.begin()) return first.value;
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key at or after the new time, which is both the only place a duplicate can
    // be and the insertion point that keeps the order. Neighbouring tangents are not adjusted.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // std::unique removes only adjacent repeats, so sorting comes first, and the sort must be
    // stable for the first key given to win. Times 1, 0, 1 with values 5, 2, 9 become (0, 2), (1,
    // 5).
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
}

Result<AnimationCurve> AnimationCurve::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return Error{"expected an object with \"keys\", got " + json.dump()};
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    // Fields may come in any order. An absent "keys" gives an empty curve, and an absent wrap mode
    // stays Clamp.
    for (const auto& [name, item] : json.items()) {
        if (name == "keys") {
            if (!item.is_array()) return Error{"keys: expected an array, got " + item.dump()};
            for (std::size_t i = 0; i < item.size(); ++i) {
                const std::string path = "keys[" + std::to_string(i) + "]";
                auto key = ReadKey(item[i], path);
                if (!key) return Error{key.error()};
                // SetKeys would silently drop a repeated time, so repeats are reported here, while
                // the original indices are still known. Each key is compared with all earlier
                // ones, so the cost grows with the square of the key count.
                for (std::size_t j = 0; j < keys.size(); ++j)
                    if (keys[j].time == key->time)
                        return Error{path + ": time " + FormatNumber(key->time) + " repeats keys[" +
                                     std::to_string(j) + "]"};
                keys.push_back(*key);
            }
        } else if (name == "preWrapMode" || name == "postWrapMode") {
            auto mode = ReadWrapMode(item, name);
            if (!mode) return Error{mode.error()};
            (name == "preWrapMode" ? curve.preWrapMode : curve.postWrapMode) = *mode;
        } else {
            return Error{name + ": unknown field"};
        }
    }
    curve.SetKeys(std::move(keys));
    return curve;
}

nlohmann::ordered_json AnimationCurve::ToJson() const {
    // The order of the four numbers must match the fields table in ReadKey.
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const Keyframe& k : keys_)
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return nlohmann::ordered_json{{"keys", std::move(keys)},
                                  {"preWrapMode", WrapModeName(preWrapMode)},
                                  {"postWrapMode", WrapModeName(postWrapMode)}};
}

}  // namespace engine
