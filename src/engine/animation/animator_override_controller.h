#pragma once
// An override table: plays a controller's state machine with some clips swapped by slot name
// (the original clip's name). Slots can be changed while the animator plays; the playing state
// goes on at its normalised time with the new clip.
//
//   {"type": "AnimatorOverrideController", "controller": "animation/controllers/ToolRig.json",
//    "overrides": {"Base_ToolIdle": "animation/clips/tool/Vacuum_Idle.json"}}
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace engine {

class AnimatorOverrideController final : public RuntimeAnimatorController {
    ENGINE_TYPE(AnimatorOverrideController, RuntimeAnimatorController)
  public:
    // A table made in code over `controller`, or a copy of another table (a per-player copy
    // that can be changed without touching the shared one).
    static std::unique_ptr<AnimatorOverrideController> Create(AnimatorController* controller);
    static std::unique_ptr<AnimatorOverrideController> CreateCopy(const AnimatorOverrideController& other);

    const AnimatorController* controller() const override { return controller_.get(); }
    const AnimationClip* Resolve(const AnimationClip* original) const override;

    // False (and logged) when the controller has no clip of that slot name. A null clip
    // clears the override.
    bool SetOverride(const std::string& slot, AnimationClip* clip);
    AnimationClip* GetOverride(const std::string& slot) const;
    bool HasSlot(const std::string& slot) const;
    const std::map<std::string, Ref<AnimationClip>>& overrides() const { return overrides_; }

    void Serialize(Archive& a) override;
    void OnLoaded() override;

  private:
    void Rebuild();
    Ref<AnimatorController> controller_;
    std::map<std::string, Ref<AnimationClip>> overrides_;
    std::unordered_map<int64_t, Ref<AnimationClip>> resolved_;  // by original clip instance id
};

}  // namespace engine
