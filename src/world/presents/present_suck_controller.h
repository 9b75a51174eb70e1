#pragma once
// The point the delivered presents bend toward, with its reach and pull.
#include "engine/core/behaviour.h"

class PresentSuckController : public engine::Behaviour {
    ENGINE_TYPE(PresentSuckController, engine::Behaviour)
  public:
    float _radius = 1.0f;
    float _strength = 0.3f;

    void Update() override;
    void Serialize(engine::Archive& a) override;
};
