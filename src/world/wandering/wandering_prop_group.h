#pragma once
// One wandering prop and its places. Once active, the prop moves to a random other place (never
// back to the start) after the player has walked through its place's volume enough times, as
// soon as the player is far from both places. Searches found at a new place count: from T on
// each move refills it with 1 to 3 coins, and at S the secret fires for the whole house.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/wandering/wandering_prop.h"
#include "world/wandering/wandering_prop_location.h"

class WanderingPropGroup : public engine::Behaviour {
    ENGINE_TYPE(WanderingPropGroup, engine::Behaviour)
  public:
    void Initialize();
    void ActivateGroup();
    void ActivateSecret();
    void PropInteractedReceived();
    void PropTriggeredReceived();
    void CheckPlayerDistance();
    bool OutOfPropRange(const WanderingPropLocation* location) const;
    void TransitionProps();
    void RelocateProp();
    void CheckThreshold();
    void PopulateObjects();

    void Update() override;
    void Serialize(engine::Archive& a) override;

    bool isActive() const { return _isActive; }
    bool transitionPending() const { return _transitionPending; }
    bool secretActivated() const { return _secretActivated; }
    WanderingPropLocation* currentLocation() const { return _currentLocation.get(); }
    WanderingPropLocation* nextLocation() const { return _nextLocation.get(); }
    int transitionEventThreshold() const { return _transitionEventThreshold; }
    int secretEventThreshold() const { return _secretEventThreshold; }
    int transitionCount() const { return _transitionCount; }
    int interactionCount() const { return _interactionCount; }

    engine::Ref<WanderingProp> _prop;
    engine::Ref<WanderingPropLocation> _startingPropLocation;
    engine::Ref<WanderingPropLocation> _secretPropLocation;
    std::vector<engine::Ref<WanderingPropLocation>> _propLocations;
    engine::Ref<engine::Template> _transitionPrefab;
    WanderingIntRange _transitionThresholdRange;
    WanderingIntRange _secretThresholdRange;
    float _transitionMinimumDistance = 7.0f;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _secretEventTriggers;
    Orvak::Common::Utility::SecureEvent<> secretActivatedEvent;

  private:
    // The puff, 0.5 m above the current place.
    void LeavePuff() const;

    bool _isActive = false;
    bool _transitionPending = false;
    engine::Ref<WanderingPropLocation> _currentLocation;
    engine::Ref<WanderingPropLocation> _nextLocation;
    bool _transitionThresholdReached = false;
    int _transitionEventThreshold = 0;
    int _secretEventThreshold = 0;
    int _transitionCount = 0;
    int _interactionCount = 0;
    bool _interactedAtLocation = false;
    bool _secretActivated = false;
    bool _noDestinationLogged = false;
};
