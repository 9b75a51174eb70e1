#pragma once
// A stored pose: a position and a yaw (the level's start, the cinematics' start and end).
#include <glm/vec3.hpp>

#include "engine/core/asset.h"

class PositionData : public engine::Asset {
    ENGINE_TYPE(PositionData, engine::Asset)
  public:
    glm::vec3 position{0.0f};
    float angle = 0.0f;  // degrees of yaw

    void Serialize(engine::Archive& a) override;
};
