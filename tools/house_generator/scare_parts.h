#pragma once
// Pieces the scares and the wandering props share: primitives, trigger volumes, sounds at an
// object, tweens and particle bursts, and the yaw arithmetic of children under a turned parent.
#include <cmath>
#include <cstdint>
#include <string>

#include "emit.h"
#include "plan.h"
#include "read.h"

namespace house::scare {

inline constexpr const char* kSoundEvent = "assets/game_events/fmod_sound_3d.json";
inline constexpr const char* kAnimationEvent = "assets/game_events/play_simpler_animation.json";

// Ids handed out after the document's largest.
struct Ids {
    int64_t next;
    int64_t operator()() { return next++; }
};

inline Vec3 ReadVec(const Json& j, const char* key, const std::string& path) {
    const Json& v = Field(j, key, path);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw PlanError(path + "/" + key, "expected [x, y, z]");
    return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
}

inline double NumberOr(const Json& j, const char* key, double fallback, const std::string& path) {
    return j.contains(key) ? Number(j, key, path) : fallback;
}

// A world offset seen from a parent turned by `yaw` degrees (yaw 90 turns +Z to +X).
inline Vec3 Local(const Vec3& offset, double yaw) {
    const double r = yaw * 3.14159265358979323846 / 180.0, c = std::cos(r), s = std::sin(r);
    return {offset[0] * c - offset[2] * s, offset[1], offset[0] * s + offset[2] * c};
}

inline Json Primitive(const std::string& mesh, const std::string& material) {
    return Json::array(
        {{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}, {"material", material}}});
}

// A box of the given size at a local position.
inline Json Box(int64_t id, const std::string& name, const Vec3& at, const Vec3& size,
                const std::string& material, double yaw = 0) {
    return {{"id", id},
            {"name", name},
            {"position", Vec(at)},
            {"rotation", Vec(0, yaw, 0)},
            {"scale", Vec(size)},
            {"components", Primitive("cube", "materials/spooky/" + material + ".json")}};
}

// A resettable trigger volume on "Trigger" standing on the floor at `at`.
inline Json Volume(int64_t id, const std::string& name, const Vec3& at, double yaw, const Vec3& size) {
    return {{"id", id},
            {"name", name},
            {"layer", "Trigger"},
            {"position", Vec(at[0], at[1] + size[1] / 2, at[2])},
            {"rotation", Vec(0, yaw, 0)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(size)}, {"isTrigger", true}},
                                        {{"type", "TriggerObject"}, {"_resettable", true}}})}};
}

// A sound event name of the house's scare bank, or a full event path as written.
inline std::string SoundPath(const std::string& name) {
    return name.rfind("event:/", 0) == 0 ? name : "event:/SFX/World/Spooky/" + name;
}

inline Json Sound(const std::string& name, int64_t at) {
    return {{"gameEventData", kSoundEvent},
            {"objects", Json::array({{{"id", "Location"}, {"value", at}}})},
            {"fmodEvents", Json::array({{{"id", "Event"}, {"value", SoundPath(name)}}})}};
}

inline Json Sounds(const Json& names, int64_t at, const std::string& path) {
    Json list = Json::array();
    if (!names.is_array()) throw PlanError(path, "expected a list of sound names");
    for (auto& n : names) {
        if (!n.is_string()) throw PlanError(path, "expected a list of sound names");
        list.push_back(Sound(n.get<std::string>(), at));
    }
    return list;
}

inline Json PlayAnimation(int64_t object) {
    return {{"gameEventData", kAnimationEvent},
            {"objects", Json::array({{{"id", "AnimationObject"}, {"value", object}}})}};
}

// An animation curve of [time, value] keys with flat tangents.
inline Json Curve(std::initializer_list<std::pair<double, double>> keys) {
    Json k = Json::array();
    for (auto& [t, v] : keys)
        k.push_back(Json::array({t, v, 0, 0}));
    return {{"keys", k}};
}

// A tween of its own object, relative to where it stands.
inline Json Tween(double length, const Json& curve) {
    Json t = {{"type", "SimplerAnimation"}, {"_space", 1}, {"_motionType", 0}, {"_animationLength", length}};
    if (!curve.is_null()) t["_easingCurve"] = curve;
    return t;
}

enum class Burst { Dust, Steam, Sparkle, Glow };

inline Json Particles(Burst kind) {
    struct P {
        int count;
        double life, speed, size, gravity, spread;
        Json start, end;
    };
    const P p =
        kind == Burst::Dust    ? P{60, 2.5, 0.3, 0.12, 0.6, 0.8, {0.7, 0.65, 0.55, 0.8}, {0.7, 0.65, 0.55, 0}}
        : kind == Burst::Steam ? P{80, 1.6, 2.2, 0.2, -0.8, 0.25, {0.9, 0.92, 0.95, 0.7}, {1, 1, 1, 0}}
        : kind == Burst::Sparkle ? P{40, 1.5, 0.6, 0.05, 0.2, 1, {1, 0.95, 0.6, 1}, {0.7, 0.8, 1, 0}}
                                 : P{30, 2.0, 0.3, 0.06, -0.2, 1, {1, 0.9, 0.4, 1}, {1, 0.9, 0.4, 0}};
    Json b = {{"type", "ParticleBurst"}, {"count", p.count},      {"lifetime", p.life},
              {"speed", p.speed},        {"size", p.size},        {"gravity", p.gravity},
              {"spread", p.spread},      {"startColor", p.start}, {"endColor", p.end}};
    // The nook's glow keeps sparkling while it shows.
    if (kind == Burst::Glow) b["rateOverTime"] = 12;
    return b;
}

}  // namespace house::scare
