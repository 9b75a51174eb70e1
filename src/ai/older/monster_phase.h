#pragma once
// On a phase's visual object: the phase's data and the behaviours the visual brings to the
// monster actor while it is loaded.
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class MonsterPhaseData;

class MonsterPhase : public engine::Behaviour {
    ENGINE_TYPE(MonsterPhase, engine::Behaviour)
  public:
    engine::Ref<MonsterPhaseData> monsterPhaseData;  // not read
    std::vector<engine::Ref<ActorBehaviour>> behaviours;

    void Serialize(engine::Archive& a) override;
};
