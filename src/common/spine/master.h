#pragma once
#include "engine/core/behaviour.h"

// In the first scene of the build: asks for the splash screen.
class Master : public engine::Behaviour {
    ENGINE_TYPE(Master, engine::Behaviour)
  public:
    void Start() override;
};

// A debug component: loads the game scene and the house where it is placed, in the saved
// chapter's lighting.
class Debug_LoadLevel : public engine::Behaviour {
    ENGINE_TYPE(Debug_LoadLevel, engine::Behaviour)
  public:
    void Start() override;
};
