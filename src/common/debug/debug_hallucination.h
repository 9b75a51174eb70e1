#pragma once
// Test aid: holds the hallucination effect at full strength while a scene carries it.
#include "engine/core/behaviour.h"

class Debug_Hallucination : public engine::Behaviour {
    ENGINE_TYPE(Debug_Hallucination, engine::Behaviour)
  public:
    void Update() override;
};
