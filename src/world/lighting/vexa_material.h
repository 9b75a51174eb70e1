#pragma once
// The materials a lighting scenario may refresh (by name), on the front end's object.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

namespace Vexa_Components {

class Vexa_Material : public engine::Behaviour {
    ENGINE_TYPE(Vexa_Material, engine::Behaviour)
  public:
    std::vector<engine::MaterialSlot> materials;  // an empty slot has no name

    void Serialize(engine::Archive& a) override;
};

}  // namespace Vexa_Components
