/*
 * Remembers which actors have set off a volume, so that each known actor does so once until it is
 * reset. Trigger checks, stores the actor and calls the virtual action; ResetTrigger reports the
 * exit and may forget the actor.
 */
#include "world/triggers/trigger_object.h"

#include <algorithm>

#include "actors/framework/actor.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(TriggerObject);

void TriggerObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_resettable", _resettable);
}

bool TriggerObject::HasTriggered(const Actor* actor) const {
    // A null actor never counts as triggered, so it passes CanTrigger each time.
    return actor && std::any_of(_triggeredActors.begin(), _triggeredActors.end(),
                                [&](const engine::Ref<Actor>& r) { return r.get() == actor; });
}

bool TriggerObject::CanTrigger(Actor* actor) {
    return !HasTriggered(actor);
}

void TriggerObject::UpdateInTrigger(Actor*) {}

void TriggerObject::TriggerAction(Actor* actor) {
    // Listeners run before the actor is recorded: lastActor is already set by Trigger, but
    // HasTriggered can still be false for it.
    triggerEvent.Invoke(this);
    // Drop actors that are gone, so the list does not grow over a long run.
    std::erase_if(_triggeredActors, [](const engine::Ref<Actor>& r) { return !r; });
    if (actor && !HasTriggered(actor)) _triggeredActors.emplace_back(actor);
}

void TriggerObject::ResetAction(Actor* actor) {
    if (!actor) return;
    std::erase_if(_triggeredActors, [&](const engine::Ref<Actor>& r) { return r.get() == actor; });
}

void TriggerObject::Trigger(Actor* actor) {
    if (!CanTrigger(actor)) return;
    _actor = actor;
    TriggerAction(actor);
}

void TriggerObject::ResetTrigger(Actor* actor) {
    triggerExitEvent.Invoke(this);
    // The exit event goes out regardless, but with `_resettable` cleared the actor stays listed
    // and cannot trigger again.
    if (_resettable && HasTriggered(actor)) ResetAction(actor);
}
