#pragma once
// Whether the older monster has caught the player: within the phase's catching range, a box
// cast along the monster's facing whose first hit is the player's controller, the player not
// getting into or sitting in a hiding spot. The first catch is final (only the older hide
// event, which nothing raises, clears it).
#include <cstdint>
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"

class Actor_MonsterAIOld;

class Actor_Catch : public ActorBehaviour {
    ENGINE_TYPE(Actor_Catch, ActorBehaviour)
  public:
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _gameEventTriggers;
    float _distanceToCatch = 1.5f;
    uint32_t _layerMask = 0xffffffffu;
    bool caught = false;

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void CatchCheck();
    bool CanCatch() const;
    void Catch();
    void MonsterHideReceived();

  private:
    engine::Ref<engine::CharacterController> _targetCollider;
    engine::Ref<Actor_MonsterAIOld> _ai;
    bool _loggedNoBrain = false;
};
