#pragma once
// Keyframed curves on the transforms under an animator (by child path) and on named float
// properties of their components, with events at points of the clip's time line.
//
//   {"type": "AnimationClip", "length": 1.0, "loop": true,
//    "curves": [{"path": "Arm/Tool", "property": "position.y", "curve": {"keys": [[0, 0, 0, 0], [1, 0.1, 0,
//    0]]}}], "events": [{"time": 0.5, "function": "Footstep", "string": "", "float": 0, "int": 0}]}
//
// Properties: "position.x|y|z" (local, metres), "rotation.x|y|z" (local Euler degrees),
// "scale.x|y|z", "material.<name>" (any IAnimatedFloatTarget of the object). The clip's name,
// the file name without ".json", is its slot name in override tables.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/animation_curve.h"

namespace engine {

class Archive;

enum class AnimatedProperty { Position, Rotation, Scale, Float };

struct AnimationClipCurve {
    std::string path;  // child path from the animator's object; empty for the object itself
    std::string property;
    AnimationCurve curve;

    void Serialize(Archive& a);

    // Resolved when the clip loads.
    AnimatedProperty kind = AnimatedProperty::Position;
    int axis = 0;
    std::string floatName;
};

struct AnimationClipEvent {
    float time = 0.0f;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    void Serialize(Archive& a);
};

class AnimationClip : public Asset {
    ENGINE_TYPE(AnimationClip, Asset)
  public:
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationClipEvent>& events() const { return events_; }

    // For clips made in code. A property that cannot be parsed is refused.
    bool AddCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    void AddEvent(AnimationClipEvent e);
    void setLength(float length) {
        length_ = length;
        explicitLength_ = true;
    }
    void setLoop(bool loop) { loop_ = loop; }

    void Serialize(Archive& a) override;
    void OnLoaded() override;

    // Parses "position.x" and the like; false for anything else.
    static bool ParseProperty(const std::string& property, AnimatedProperty& kind, int& axis,
                              std::string& floatName);

  private:
    void Resolve();
    float length_ = 0.0f;  // 0: the time of the last key
    bool explicitLength_ = false;
    bool loop_ = false;
    std::vector<AnimationClipCurve> curves_;
    std::vector<AnimationClipEvent> events_;
};

}  // namespace engine
