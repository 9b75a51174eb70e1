#pragma once
// Loads a lighting scenario folder through the scene's front end when the object is created.
#include <string>

#include "engine/core/behaviour.h"

class ChangeLightingOnEnable : public engine::Behaviour {
    ENGINE_TYPE(ChangeLightingOnEnable, engine::Behaviour)
  public:
    std::string loadFloader;

    void Awake() override;
    void Serialize(engine::Archive& a) override;
};
