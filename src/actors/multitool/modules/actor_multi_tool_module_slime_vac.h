#pragma once
// The vacuum family: while the use button is held, every vacuumable in the raycaster's range is
// pulled each frame; past a threshold the vacuuming is loud enough for the monster to hear,
// every frame.
#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

class ModuleObject;

class Actor_MultiToolModule_SlimeVac : public Actor_MultiToolModule {
    ENGINE_TYPE(Actor_MultiToolModule_SlimeVac, Actor_MultiToolModule)
  public:
    static constexpr float kNoiseRadius = 15.0f;

    engine::Ref<engine::Template> vacuumFxPrefab;
    float vacuumNoiseThreshold = 1.5f;  // seconds
    engine::MaterialSlot vacuumConeMaterial;

    // True when vacuuming starts, false when it ends.
    Orvak::Common::Utility::BoolEvent vacuumingEvent;

    bool vacuuming() const { return vacuuming_; }
    engine::GameObject* vacuumFx() const { return vacuumFx_.get(); }

    void SetModuleState(bool state) override;
    void UseModule() override;
    bool PerformingAction() const override { return vacuuming_; }
    virtual void DetectVacuumable(ModuleObject* target) = 0;

    void DetectVacuumAll(const std::vector<ModuleObject*>& targets);
    void Vacuum();
    void EndVacuuming();
    void StartVacuumingTimer();
    void EndVacuumingTimer();

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine VacuumingTimer();
    void ShowEffects(bool shown);

    engine::Ref<engine::GameObject> vacuumFx_;
    engine::Coroutine vacuumingTimerRoutine_;
    bool vacuuming_ = false;
};
