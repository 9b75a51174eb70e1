#pragma once
// The lab door: locked, with its link off for good. Only the finale opens it, through the lab
// sequence's editor-wired calls; a tap only rattles it.
#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "world/doors/interactable_door.h"

class Interactable_CinematicLabDoor : public Interactable_Door {
    ENGINE_TYPE(Interactable_CinematicLabDoor, Interactable_Door)
  public:
    engine::Ref<engine::Animator> _cinematicDoorAnimator;

    void TryToOpen() override;
    // Unlocking (the debug key) leaves the link off: no creature paths into the lab.
    void Unlock() override;
    void StartCinematic();
    void EndCinematic();
    void SkipCinematic();

    void Serialize(engine::Archive& a) override;
};
