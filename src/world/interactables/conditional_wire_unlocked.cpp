/*
 * Lets its interactable through only while the numbered wire door reads as unlocked, by putting
 * the door lookup in front of the base conditional's own test.
 */
#include "world/interactables/conditional_wire_unlocked.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(Conditional_WireUnlocked);

void Conditional_WireUnlocked::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_doorNum", _doorNum);
}

bool Conditional_WireUnlocked::CheckConditionalFunction(Actor* actor) {
    // A locked door ends the check before the base is asked. `_reported` goes in by address, so
    // its value lasts from one check to the next.
    return DoorCodes::WireDoorUnlocked(_doorNum, "Conditional_WireUnlocked \"" + gameObject()->name() + "\"",
                                       &_reported) &&
           Conditional::CheckConditionalFunction(actor);
}
