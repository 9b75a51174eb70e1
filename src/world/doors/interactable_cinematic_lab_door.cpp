/*
 * Narrows what the base door does on a tap or an unlock, and passes the sequence's start, end and
 * skip on to an animator, doing nothing when none is set.
 */
#include "world/doors/interactable_cinematic_lab_door.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_CinematicLabDoor);

void Interactable_CinematicLabDoor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_cinematicDoorAnimator", _cinematicDoorAnimator);
}

// Once unlocked, an attempt does nothing here: no swing and no noise. Open() is not overridden and
// still swings the door.
void Interactable_CinematicLabDoor::TryToOpen() {
    if (locked()) Wiggle();
}

void Interactable_CinematicLabDoor::Unlock() {
    // The base call switches the link on, so switching it off has to come second.
    Interactable_Door::Unlock();
    if (auto* link = _pathfindingLink.get()) link->setActivated(false);
}

void Interactable_CinematicLabDoor::StartCinematic() {
    if (auto* animator = _cinematicDoorAnimator.get()) animator->SetTrigger("CinematicStart");
}

void Interactable_CinematicLabDoor::EndCinematic() {
    if (auto* animator = _cinematicDoorAnimator.get()) animator->setEnabled(false);
}

void Interactable_CinematicLabDoor::SkipCinematic() {
    if (auto* animator = _cinematicDoorAnimator.get()) animator->SetTrigger("CinematicCancel");
}
