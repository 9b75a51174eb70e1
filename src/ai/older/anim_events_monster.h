#pragma once
// Receives the older monster's animation events and does nothing with them.
#include "engine/core/behaviour.h"

class AnimEvents_Monster : public engine::Behaviour {
    ENGINE_TYPE(AnimEvents_Monster, engine::Behaviour)
  public:
    void ExecuteEvent() {}
    void NewEvent() {}
};
