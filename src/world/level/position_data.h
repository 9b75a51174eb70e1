#pragma once
// A pose set in the editor: a position and a yaw angle in degrees.
#include <glm/vec3.hpp>

#include "engine/core/archive.h"

struct PositionData {
    glm::vec3 position{0.0f};
    float angle = 0.0f;

    void Serialize(engine::Archive& a) {
        a("position", position);
        a("angle", angle);
    }
};
