#pragma once
// A pose of the player in the house: a position and a yaw in degrees (0 along +z, 90 along +x).
#include <glm/vec3.hpp>

#include "engine/core/asset.h"

class PositionData : public engine::Asset {
    ENGINE_TYPE(PositionData, engine::Asset)
  public:
    glm::vec3 position{0.0f};
    float angle = 0.0f;

    void Serialize(engine::Archive& a) override;
};
