/*
 * Turns the family brain's state changes into a particle effect and a panic event.
 * StateChangedReceived sorts each new state into panicking or not, and the flag _isPanicking lets
 * only a change between the two through to the effect.
 */
#include "ai/older/actor_family_panic.h"

#include "ai/older/actor_ai_family.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Family_Panic);

void Actor_Family_Panic::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_panicFX", _panicFX);
}

void Actor_Family_Panic::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_AI_Family>();
    if (auto* ai = _ai.get())
        ai->stateChangedEvent.AddListener(this, &Actor_Family_Panic::StateChangedReceived);
}

void Actor_Family_Panic::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
    if (auto* fx = _panicFX.get()) fx->Clear();
    _isPanicking = false;
}

void Actor_Family_Panic::StateChangedReceived(Actor_AI_Base::ActorState state) {
    using State = Actor_AI_Base::ActorState;
    if (state == State::Vacuuming || state == State::Fleeing)
        ShowPanicEffects();
    else
        HidePanicEffects();
}

void Actor_Family_Panic::ShowPanicEffects() {
    // Going from Fleeing to Vacuuming ends here: the effect is not restarted and panicEvent is not
    // raised again.
    if (_isPanicking) return;
    _isPanicking = true;
    panicEvent.Invoke();
    if (auto* fx = _panicFX.get()) fx->Play();
}

void Actor_Family_Panic::HidePanicEffects() {
    if (!_isPanicking) return;
    _isPanicking = false;
    if (auto* fx = _panicFX.get()) fx->Clear();
}
