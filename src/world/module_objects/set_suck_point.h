#pragma once
// A scene suck point: each frame its position, strength and radius become the suction values,
// unless the ultra vacuum holds the suction or a monster drives the radius.
#include "engine/core/behaviour.h"

class SetSuckPoint : public engine::Behaviour {
    ENGINE_TYPE(SetSuckPoint, engine::Behaviour)
  public:
    float _strength = 1.0f;
    float _radius = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;
};
