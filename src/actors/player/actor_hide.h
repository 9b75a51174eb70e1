#pragma once
// The player's hiding: only its state for now, which the creatures read (a hidden player is
// not seen or caught). The way in and out comes with the hiding spots.
#include "actors/framework/actor_behaviour.h"

class Actor_Hide : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hide, ActorBehaviour)
  public:
    enum class HidingState { None = 0, Transitioning = 1, Hidden = 2 };
    HidingState hidingState = HidingState::None;
};
