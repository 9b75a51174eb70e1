#pragma once
// Directional, point and spot lights. Each object is lit by a handful of the lights that reach
// it (directional lights first, then the nearest and strongest).
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
    ENGINE_TYPE(Light, Behaviour)
  public:
    LightType type = LightType::Point;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle, degrees
    // Kept for lighting scenarios; this renderer casts no shadows.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& a) override;
};

}  // namespace engine
