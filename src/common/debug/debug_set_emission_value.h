#pragma once
// Test aid: interface buttons bind SetTo0 and SetTo1 to switch the global emission off and on.
#include "engine/core/behaviour.h"

class Debug_SetEmissionValue : public engine::Behaviour {
    ENGINE_TYPE(Debug_SetEmissionValue, engine::Behaviour)
  public:
    void SetTo0();
    void SetTo1();
};
