#pragma once
#include "engine/core/behaviour.h"

enum class SFXFloorType { wood = 0, carpet = 1, tile = 2, concrete = 3 };

// Marks a floor's material on the "SFXFloor" layer; the player's footsteps follow it.
class FootstepID : public engine::Behaviour {
    ENGINE_TYPE(FootstepID, engine::Behaviour)
  public:
    SFXFloorType floorType = SFXFloorType::wood;

    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        a("floorType", floorType);
    }
};
