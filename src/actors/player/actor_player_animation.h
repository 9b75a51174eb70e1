#pragma once
// Drives the first-person rig of the multitool skin: swaps the rig's idle, raise and lower clips
// for the selected module's through this player's copy of the override table, plays the
// change-tool gesture on every module change, sets the parameters other behaviours announce,
// and sinks the tool out of view while the player holds something. The camera follows a bone
// of this rig, so these animations move the view too.
#include <memory>
#include <string>

#include "actors/framework/actor_behaviour.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/routine.h"

class Actor_Hide;
class Actor_MultiTool;
class Actor_MultiToolModule_AtomicPick;
class Actor_MultiToolModule_ElectroCutter;
class Actor_MultiToolModule_ExHammer;
class Actor_MultiToolModule_SlimeLight;
class Actor_MultiToolModule_SlimeVacNormal;
class Actor_MultiToolModule_UltraVac;
class Actor_PlayerMovement;
class MultiToolModuleData;

class Actor_PlayerAnimation : public ActorBehaviour {
    ENGINE_TYPE(Actor_PlayerAnimation, ActorBehaviour)
  public:
    static constexpr const char* kIdleSlot = "Base_ToolIdle";
    static constexpr const char* kRaiseSlot = "Base_ToolRaise";
    static constexpr const char* kLowerSlot = "Base_ToolLower";
    static constexpr float kChangeToolDelay = 0.05f;
    static constexpr float kHeightSmoothTime = 0.2f;
    static constexpr float kHoldingHeight = -1.5f;
    static constexpr float kWakePause = 2.3f;

    engine::Ref<engine::AnimatorOverrideController> aoc;
    engine::Ref<engine::AnimationClip> defaultIdle;
    engine::Ref<engine::AnimationClip> defaultRaise;
    engine::Ref<engine::AnimationClip> defaultLower;

    engine::Animator* animator() const;
    engine::AnimatorOverrideController* aocClone() const { return aocClone_.get(); }
    float currentHeight() const { return currentHeight_; }

    void PlayCinematic(const std::string& cinematicTrigger);
    void ToggleLabLock(bool state);
    void EndLockPick();

    void PlayerCaught();
    void PlayerWake();
    void CancelCinematic();
    void StartHide();
    void ExitHide();
    void UseElectroCutter();
    void PickingLock(bool state);
    void SlimeLightToggle(bool state);
    void FireExHammer();
    void SlimeVacVacuuming(bool state);
    void ModuleChangedReceived(MultiToolModuleData* oldData, MultiToolModuleData* newData);

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void LateUpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine ModuleChange(engine::Ref<MultiToolModuleData> oldData,
                                 engine::Ref<MultiToolModuleData> newData);
    void SetSlot(const char* slot, engine::AnimationClip* clip, engine::AnimationClip* fallback,
                 const MultiToolModuleData* data, const char* field);
    void SetTrigger(const char* name);
    void SetBool(const char* name, bool value);
    // Holding comes with the holdables; until then the player never holds anything.
    bool Holding() const { return false; }

    std::unique_ptr<engine::AnimatorOverrideController> aocClone_;
    engine::Ref<Actor_PlayerMovement> playerMovement_;
    engine::Ref<Actor_MultiTool> multiTool_;
    engine::Ref<Actor_Hide> hide_;
    engine::Ref<Actor_MultiToolModule_ExHammer> exHammer_;
    engine::Ref<Actor_MultiToolModule_AtomicPick> atomicPick_;
    engine::Ref<Actor_MultiToolModule_ElectroCutter> electroCutter_;
    engine::Ref<Actor_MultiToolModule_SlimeLight> slimeLight_;
    engine::Ref<Actor_MultiToolModule_SlimeVacNormal> slimeVacNormal_;
    engine::Ref<Actor_MultiToolModule_UltraVac> ultraVac_;
    float currentHeight_ = 0.0f;
    float heightVelocity_ = 0.0f;
    engine::Coroutine moduleChangeRoutine_;
};
