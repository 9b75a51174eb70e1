/*
 * Decides whether an object can be used by asking its conditionals in list order, and runs its
 * game event triggers when it is used. Interact does not repeat the check, so a caller that wants
 * the conditions honoured must ask CanInteract first.
 */
#include "world/interactables/interactable.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "world/interactables/conditional.h"

ENGINE_REGISTER_TYPE(Interactable);

void Interactable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_conditionals", _conditionals);
    a("_triggerEventsOnce", _triggerEventsOnce);
    a("_gameEventTriggers", _gameEventTriggers);
    a("_searchSoundEffect", _searchSoundEffect);
}

bool Interactable::CanInteract(Actor* actor) {
    for (auto& c : _conditionals) {
        // A conditional destroyed with its object no longer holds the interactable back.
        auto* conditional = c.get();
        if (conditional && !conditional->CheckConditional(actor)) return false;
    }
    return true;
}

void Interactable::Interact(Actor*) {
    if (_triggerEventsOnce) {
        if (_gameEventsTriggered) return;
        // Set before the triggers run, so a trigger that uses this object again does not start the
        // list a second time.
        _gameEventsTriggered = true;
    }
    Orvak::Common::GameEvents::GameEventManager::Execute(_gameEventTriggers);
}
