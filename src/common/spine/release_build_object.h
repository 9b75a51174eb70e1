#pragma once
#include "engine/core/behaviour.h"

// Shows its object only in release builds, or only outside them.
class ReleaseBuildObject : public engine::Behaviour {
    ENGINE_TYPE(ReleaseBuildObject, engine::Behaviour)
  public:
    void Awake() override;
    void Serialize(engine::Archive& a) override;

    bool _releaseBuildState = false;
};
