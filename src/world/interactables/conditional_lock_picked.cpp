/*
 * Joins the state of one atomic lock, asked from DoorCodes, with the base free-roam test.
 */
#include "world/interactables/conditional_lock_picked.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(Conditional_LockPicked);

void Conditional_LockPicked::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_doorNum", _doorNum);
}

bool Conditional_LockPicked::CheckConditionalFunction(Actor* actor) {
    // Free roam is tested only once the lock is open. _reported is a member so that its value
    // lasts between checks.
    return DoorCodes::AtomicLockUnlocked(_doorNum, "Conditional_LockPicked \"" + gameObject()->name() + "\"",
                                         &_reported) &&
           Conditional::CheckConditionalFunction(actor);
}
