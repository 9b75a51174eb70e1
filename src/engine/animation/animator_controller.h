#pragma once
// A state machine of animation in data: parameters (float, int, bool, trigger), layers with
// weights and blending, states with clips and speeds, transitions with conditions, exit times
// and durations, and transitions from any state.
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "ChangeTool", "type": "trigger"}, {"name": "MoveSpeed", "type": "float",
//    "default": 0}], "layers": [{"name": "Base", "weight": 1, "blending": "override", "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "animation/clips/tool/Base_ToolIdle.json", "speed": 1}],
//      "transitions": [{"from": "Idle", "to": "Lower", "conditions": [{"parameter": "ChangeTool", "mode":
//      "if"}],
//                       "hasExitTime": false, "exitTime": 0.9, "duration": 0.1, "fixedDuration": true}],
//      "anyStateTransitions": [{"to": "Caught", "conditions": [...], "duration": 0.1}]}]}
//
// A blend state: {"name": "Move", "blendParameter": "MoveSpeed",
//                 "motions": [{"threshold": 0, "clip": "..."}, {"threshold": 1, "clip": "..."}]}
//
// Condition modes: "if", "ifNot" (bools and triggers), "greater", "less" (floats and ints),
// "equals", "notEqual" (ints).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/runtime_animator_controller.h"
#include "engine/core/ref.h"

namespace engine {

class Archive;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorParameter {
    std::string name;
    std::string type = "float";
    float defaultValue = 0.0f;  // also the default of ints and bools (non-zero: true)
    void Serialize(Archive& a);
    AnimatorParameterType kind = AnimatorParameterType::Float;
};

struct AnimatorCondition {
    std::string parameter;
    std::string mode = "if";
    float threshold = 0.0f;
    void Serialize(Archive& a);
    int parameterIndex = -1;
    AnimatorConditionMode kind = AnimatorConditionMode::If;
};

struct AnimatorTransition {
    std::string from;  // empty in the any-state list
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.1f;
    bool fixedDuration = true;         // seconds; otherwise a fraction of the source state's length
    float offset = 0.0f;               // normalised start time in the target state
    bool canTransitionToSelf = false;  // any-state transitions only
    void Serialize(Archive& a);
    int fromIndex = -1;
    int toIndex = -1;
};

// One clip of a blend state, placed at a value of the state's blend parameter.
struct AnimatorBlendMotion {
    float threshold = 0.0f;
    Ref<AnimationClip> clip;
    void Serialize(Archive& a);
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying the speed
    // A blend state mixes the two motions whose thresholds enclose the float parameter's value
    // (in place of `clip`), on one shared normalised time line.
    std::string blendParameter;
    std::vector<AnimatorBlendMotion> motions;
    void Serialize(Archive& a);
    int speedParameterIndex = -1;
    int blendParameterIndex = -1;
    std::vector<int> transitions;  // indices into the layer's transitions, in order
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    std::string blending = "override";
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorTransition> anyStateTransitions;
    void Serialize(Archive& a);
    AnimatorLayerBlending blendingKind = AnimatorLayerBlending::Override;
    int defaultStateIndex = 0;
    int FindState(const std::string& name) const;
};

class AnimatorController final : public RuntimeAnimatorController {
    ENGINE_TYPE(AnimatorController, RuntimeAnimatorController)
  public:
    const AnimatorController* controller() const override { return this; }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(const std::string& name) const;
    int FindLayer(const std::string& name) const;
    // Every clip the states name (the slots an override table may fill).
    std::vector<const AnimationClip*> clips() const;

    // Controllers made in code: set the parts, then call Resolve. Problems are logged with
    // the asset's path and the place inside it, and the broken parts are left out.
    std::vector<AnimatorParameter>& mutableParameters() { return parameters_; }
    std::vector<AnimatorLayer>& mutableLayers() { return layers_; }
    void Resolve();

    void Serialize(Archive& a) override;
    void OnLoaded() override { Resolve(); }

  private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::unordered_map<std::string, int> parameterIndex_;
};

}  // namespace engine
