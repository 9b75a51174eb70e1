/*
 * Turns events from sibling behaviours into one-shot sounds, subscribing when references are
 * assigned, and updates a movement loop from the path follower on each UpdateBehaviour.
 */
#include "ai/older/actor_sound_family.h"

#include <algorithm>

#include "ai/family/actor_collect_family.h"
#include "ai/older/actor_family_panic.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_slime_transformation.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Sound_Family);

void Actor_Sound_Family::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_screamEvent", _screamEvent);
    a("_runAwayEvent", _runAwayEvent);
    a("_vacuumEvent", _vacuumEvent);
    a("_slimeMovementEvent", _slimeMovementEvent);
}

void Actor_Sound_Family::AssignActorReferences(Actor* newActor) {
    Actor_Sound::AssignActorReferences(newActor);
    _transformation = GetBehaviour<Actor_SlimeTransformation>();
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
    _collect = GetBehaviour<Actor_CollectFamily>();
    _panic = GetBehaviour<Actor_Family_Panic>();
    // These behaviours are optional: when one is absent its event is not subscribed and the others
    // still work.
    if (auto* t = _transformation.get())
        t->screamEvent.AddListener(this, &Actor_Sound_Family::ScreamReceived);
    if (auto* c = _collect.get())
        c->vacuumCompleteEvent.AddListener(this, &Actor_Sound_Family::VacuumCompleteReceived);
    if (auto* p = _panic.get()) p->panicEvent.AddListener(this, &Actor_Sound_Family::PanicReceived);
}

void Actor_Sound_Family::UpdateBehaviour() {
    Actor_Sound::UpdateBehaviour();
    CheckMovement();
}

void Actor_Sound_Family::CheckMovement() {
    // The pointer is null when the actor has no path follower, so SlimeMovementLoop::Update has to
    // accept null.
    _movementLoop.Update(_slimeMovementEvent, _pathfinding.get(), transform(), 0.1f);
}

void Actor_Sound_Family::VacuumCompleteReceived() {
    // The loop is stopped first so that the vacuum sound does not start on top of it.
    _movementLoop.Stop();
    PlayFMODEventOneShot(_vacuumEvent);
}
