#pragma once
// Base of every world object the player can use. The player's interaction behaviour asks it
// whether it can be used (all its conditionals pass) and uses it; the base use runs its
// designer-wired game-event triggers.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Actor;
class Conditional;
class Interactable;

// Raised by the player's interaction behaviour with the interactable it has just used.
class InteractEvent : public Orvak::Common::Utility::SecureEvent<Interactable*> {};

class Interactable : public engine::Behaviour {
    ENGINE_TYPE(Interactable, engine::Behaviour)
  public:
    // True when every conditional passes (an empty list always does), in every game state: the
    // free-roam test lives in the conditionals.
    virtual bool CanInteract(Actor* actor);
    // Runs the trigger list: only on the first use while `_triggerEventsOnce` is set.
    virtual void Interact(Actor* actor);

    const std::vector<engine::Ref<Conditional>>& conditionals() const { return _conditionals; }
    bool gameEventsTriggered() const { return _gameEventsTriggered; }

    void Serialize(engine::Archive& a) override;

    std::vector<engine::Ref<Conditional>> _conditionals;
    bool _triggerEventsOnce = true;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _gameEventTriggers;
    // Played by the subclasses when used (a searchable on every search, a door when it opens).
    std::string _searchSoundEffect;
    // Raised by the subclasses that report a completed use; the base never raises it.
    Orvak::Common::Utility::SecureEvent<> interactedEvent;

  protected:
    bool _gameEventsTriggered = false;
};
