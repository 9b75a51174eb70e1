#pragma once
// The extinguisher hammer: a press at a plank of a boarded door turns the view to it, fires,
// knocks the plank off, may wake the monster and makes a loud noise half a second later.
#include <vector>

#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"

class ModuleObject;
class ModuleObject_BreakableBoard;

class Actor_MultiToolModule_ExHammer : public Actor_MultiToolModule {
    ENGINE_TYPE(Actor_MultiToolModule_ExHammer, Actor_MultiToolModule)
  public:
    static constexpr float kTurnTime = 0.2f;
    static constexpr float kWakeChance = 0.15f;
    static constexpr float kNoiseDelay = 0.5f;
    static constexpr float kNoiseRadius = 30.0f;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> eventsToTriggerHitBreakable;
    engine::Ref<engine::Template> fireExHammerFxPrefab;
    float fireExHammerWaitTime = 0.3f;
    float exHammerAppearWaitTime = 0.5f;

    // Raised when the hammer fires.
    Orvak::Common::Utility::SecureEvent<> fireExhammerEvent;

    bool firing() const { return firing_; }
    engine::GameObject* fireExHammerFx() const { return fireExHammerFx_.get(); }

    void SetModuleState(bool state) override;
    void UseModule() override;
    void ExHammer();
    void DetectHammerable(ModuleObject* target);
    void StartHammerRoutine(ModuleObject_BreakableBoard* board);
    void Caught();

    void AssignActorReferences(Actor* newActor) override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine HammerRoutine(engine::Ref<ModuleObject_BreakableBoard> board);
    void PlaySteam();

    engine::Ref<engine::GameObject> fireExHammerFx_;
    engine::Coroutine hammerRoutine_;
    bool firing_ = false;
};
