#include "world/doors/interactable_cinematic_door.h"

#include "actors/framework/actor_player.h"
#include "actors/player/actor_cinematic.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_CinematicDoor);

namespace {
const engine::StaticResetRegistrar g_reset("Interactable_CinematicDoor", &Interactable_CinematicDoor::Reset);
}

void Interactable_CinematicDoor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_cinematicDoorAnimator", _cinematicDoorAnimator);
    a("temp", temp);
}

void Interactable_CinematicDoor::TryToOpen() {
    if (locked()) {
        Wiggle();
        return;
    }
    Actor* player = Actor_Player::player.get();
    auto* cinematic = player ? player->GetBehaviour<Actor_Cinematic>() : nullptr;
    if (cinematic) {
        _cinematic = cinematic;
        cinematic->StartShiftToTargetCinematic3();
        cinematic->skipCinematicEvent.AddListener(this, &Interactable_CinematicDoor::SkipCinematic);
        cinematic->startCinematic3Event.AddListener(this, &Interactable_CinematicDoor::StartCinematic);
    } else {
        // A player without the cinematic behaviour (a test rig) gets a plain opening.
        if (!_reportedNoCinematic) {
            engine::Log::Warning(
                "Interactable_CinematicDoor \"{}\": the player has no door cinematic; it opens as a plain "
                "door",
                gameObject()->name());
            _reportedNoCinematic = true;
        }
        Interactable_Door::TryToOpen();
    }
    _doorOpenedEvent.Invoke();
    Lock();
}

void Interactable_CinematicDoor::StartCinematic() {
    if (auto* animator = _cinematicDoorAnimator.get()) {
        animator->setEnabled(true);
        animator->SetTrigger("CinematicStart");
        return;
    }
    // Without a door clip the leaf swings by the door's own opening, so it leaves the doorway:
    // a player who wakes in the foyer after a catch must be able to walk back into the house.
    Interactable_Door::Open();
}

void Interactable_CinematicDoor::SkipCinematic() {
    if (auto* animator = _cinematicDoorAnimator.get()) animator->SetTrigger("CinematicCancel");
}
