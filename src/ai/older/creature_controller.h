#pragma once
// A stand-alone walker on procedural legs for trying the stepper: WASD moves it, the mouse
// turns it, Left Shift ("Fire3") sprints.
#include "ai/older/creature_gait.h"
#include "engine/core/behaviour.h"

class CreatureController : public engine::Behaviour {
    ENGINE_TYPE(CreatureController, engine::Behaviour)
  public:
    CreatureGait gait;
    float moveInputFactor = 5.0f;
    float walkSpeed = 2.0f;
    float sprintSpeed = 5.0f;
    float rotateInputFactor = 10.0f;
    float rotationSpeed = 10.0f;
    glm::vec3 rotateDirection{0.0f, 0.0f, 1.0f};  // written, not read

    void Update() override;
    void Serialize(engine::Archive& a) override;
};
