/*
 * Switches a trail renderer on and off to match the path follower's moving flag, which is checked
 * on each update and passed on when it changes.
 */
#include "ai/older/actor_trail_family.h"

#include "ai/older/actor_pathfinding.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Trail_Family);

void Actor_Trail_Family::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_slimeTrail", _slimeTrail);
}

void Actor_Trail_Family::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
}

void Actor_Trail_Family::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Flag and renderer are set together, because CheckMovement writes to the renderer only on a
    // change; a trail saved as emitting would otherwise stay on while the creature stands still.
    _isEmitting = false;
    SetTrailEmitting(false);
}

void Actor_Trail_Family::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    CheckMovement();
}

void Actor_Trail_Family::CheckMovement() {
    auto* f = _pathfinding.get();
    // An absent path follower counts as standing still.
    const bool moving = f && f->moving;
    if (moving && !_isEmitting) {
        _isEmitting = true;
        SetTrailEmitting(true);
    } else if (!moving && _isEmitting) {
        _isEmitting = false;
        SetTrailEmitting(false);
    }
}

void Actor_Trail_Family::SetTrailEmitting(bool emitting) {
    if (auto* t = _slimeTrail.get()) t->emitting = emitting;
}
