#pragma once
// Removes its own object a set time after it first runs (effects, debris).
#include "engine/core/behaviour.h"

class Destroy : public engine::Behaviour {
    ENGINE_TYPE(Destroy, engine::Behaviour)
  public:
    void Start() override;
    void Serialize(engine::Archive& a) override;

    float _time = 0.0f;  // seconds of game time
};
