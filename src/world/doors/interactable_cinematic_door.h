#pragma once
// The front door: used once. Its opening belongs to the player's house cinematic, whose
// animation (or, without a door clip, the door's own swing) takes the leaf out of the doorway; a
// player without the cinematic behaviour gets a plain opening.
// Either way `doorOpenedEvent` fires and the door locks itself (its link goes off for good).
#include "common/utility/secure_event.h"
#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "world/doors/interactable_door.h"

class Actor_Cinematic;

class Interactable_CinematicDoor : public Interactable_Door {
    ENGINE_TYPE(Interactable_CinematicDoor, Interactable_Door)
  public:
    static Orvak::Common::Utility::SecureEvent<>& doorOpenedEvent() { return _doorOpenedEvent; }

    engine::Ref<engine::Animator> _cinematicDoorAnimator;
    float temp = 1.0f;
    // The player's cinematic, remembered when used.
    engine::Ref<Actor_Cinematic> _cinematic;

    void TryToOpen() override;
    void StartCinematic();
    void SkipCinematic();

    void Serialize(engine::Archive& a) override;
    static void Reset() { _doorOpenedEvent.RemoveAllListeners(); }

  private:
    bool _reportedNoCinematic = false;
    static inline Orvak::Common::Utility::SecureEvent<> _doorOpenedEvent;
};
