#pragma once
// The house's wandering props: after the entry cinematic one group, chosen at random, comes to
// life (none in the "practice" mode). When its prop has been found often enough the secret fires
// for every group: each prop jumps to its secret place, the nook's planks go and its glow shows.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "world/wandering/wandering_prop_group.h"

class WanderingProps : public engine::Behaviour {
    ENGINE_TYPE(WanderingProps, engine::Behaviour)
  public:
    void Start() override;
    void Cinematic2EndReceived();
    void SecretActivatedReceived();
    void ResetSecret();
    void SelectPropGroup();

    WanderingPropGroup* currentGroup() const { return _currentGroup.get(); }
    bool secretActivated() const { return _secretActivated; }
    void Serialize(engine::Archive& a) override;

    std::vector<engine::Ref<WanderingPropGroup>> _propGroups;
    bool _useDebugGroup = false;
    engine::Ref<WanderingPropGroup> _debugGroup;
    engine::Ref<engine::GameObject> _secretColliderObject;
    engine::Ref<engine::GameObject> _secretEffectsObject;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _secretEventTriggers;

  private:
    engine::Ref<WanderingPropGroup> _currentGroup;
    bool _secretActivated = false;
};
