#pragma once
// Plays a controller's state machine on the transforms under its object: parameters drive
// transitions, layers blend by weight (override or additive), clips may be swapped by an
// override table while they play, and clip events call named operations on the object's
// behaviours. Advanced by the AnimationSystem after Update, in scaled time times `speed`.
//
// Every property a clip of this animator has touched is written every frame: where no active
// clip animates it, it gets the value it had when first bound (its rest pose). Code that offsets
// an animated bone does so in LateUpdate, on top of the pose.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/runtime_animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationClip;
class AnimatorController;
struct AnimatorCondition;
class GameObject;

struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    float normalizedTime = 0.0f;  // grows past 1 as the state keeps playing
    float length = 0.0f;          // seconds
    float speed = 1.0f;
    bool loop = false;
    bool valid = false;
    // The state's name, or "Layer.State".
    bool IsName(const std::string& n) const { return valid && (n == name || n == layerName + "." + name); }
};

class Animator final : public Behaviour {
    ENGINE_TYPE(Animator, Behaviour)
  public:
    ~Animator() override;

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Installs a controller (or override table): states go to their defaults, parameters to
    // their default values.
    void setRuntimeAnimatorController(RuntimeAnimatorController* controller);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    int layerCount() const;
    int GetLayerIndex(const std::string& layerName) const;  // -1 when absent
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Jumps to a state (layer -1: the first layer that has it) at a normalised time.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);

    // One step: time, transitions, events, then the pose. The AnimationSystem calls it.
    void Advance(float deltaTime);

    void Serialize(Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled animators, in the order they were enabled (null where one left).
    static std::vector<Ref<Animator>>& enabledAnimators();

  private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerRuntime {
        int state = -1;
        float time = 0.0f;  // seconds into the state's clip time line (unwrapped)
        bool fresh = true;  // just entered: events at the very start fire
        int next = -1;
        float nextTime = 0.0f;
        bool nextFresh = true;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float weight = 1.0f;
    };
    struct TransformTrack {
        Ref<Transform> transform;
        bool position = false, rotation = false, scale = false;
        int base = 0;  // 9 channels: position xyz, rotation xyz, scale xyz
    };
    struct FloatTrack {
        Ref<GameObject> object;
        std::string property;
        int channel = 0;
    };
    struct Binding {
        int curve;
        int channel;
    };

    const AnimatorController* BaseController() const;
    bool EnsureReady();
    void Rebind();
    int ParameterIndex(const std::string& name, const char* op) const;
    struct Motions {
        const AnimationClip* clip[2] = {nullptr, nullptr};
        float weight[2] = {0.0f, 0.0f};
    };
    // The clips a state plays and their weights (two for a blend state between thresholds).
    Motions MotionsOf(int layer, int state) const;
    // The heaviest clip of the state: the one whose events fire.
    const AnimationClip* ClipOf(int layer, int state) const;
    void SampleState(int layer, int state, float time, float weight, bool additive);
    float LengthOf(int layer, int state) const;
    float SpeedOf(int layer, int state) const;
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);
    void AdvanceLayer(int index, float step);
    void FireEvents(int layer, int state, float fromNorm, float toNorm, bool inclusiveStart);
    const std::vector<Binding>& BindingsOf(const AnimationClip* clip);
    int ChannelFor(const std::string& path, int kind, int axis, const std::string& floatName,
                   const AnimationClip* clip);
    void SampleInto(const AnimationClip* clip, float time, float weight, bool additive);
    void EvaluatePose();
    AnimatorStateInfo InfoOf(int layer, int state, float time) const;

    Ref<RuntimeAnimatorController> controller_;
    float speed_ = 1.0f;

    const AnimatorController* boundController_ = nullptr;
    const RuntimeAnimatorController* boundRuntime_ = nullptr;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRuntime> layers_;
    std::vector<TransformTrack> transforms_;
    std::vector<FloatTrack> floats_;
    std::vector<float> defaults_, pose_, layerValue_, layerWeight_;
    std::vector<uint32_t> stamp_;
    std::vector<int> touched_;
    uint32_t stampCounter_ = 0;
    std::unordered_map<int64_t, int> trackOfTransform_;
    std::unordered_map<std::string, int> floatChannelOf_;
    std::unordered_map<int64_t, std::vector<Binding>> bindings_;  // by clip instance id
    mutable std::set<std::string> warned_;
};

}  // namespace engine
