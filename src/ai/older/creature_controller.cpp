/*
 * Each frame turns axis and button input into a smoothed direction and turn rate, rotates and
 * moves its own transform by them, and then lets the gait step a leg. Both smoothed values live in
 * the gait, so the legs react to the same motion that moved the body.
 */
#include "ai/older/creature_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

ENGINE_REGISTER_TYPE(CreatureController);

void CreatureController::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    gait.Serialize(a);
    a("moveInputFactor", moveInputFactor);
    a("walkSpeed", walkSpeed);
    a("sprintSpeed", sprintSpeed);
    a("rotateInputFactor", rotateInputFactor);
    a("rotationSpeed", rotationSpeed);
}

void CreatureController::Update() {
    const float dt = engine::Time::deltaTime();
    const float mSpeed = engine::Input::GetButton("Fire3") ? sprintSpeed : walkSpeed;
    glm::vec3 input(engine::Input::GetAxis("Horizontal"), 0.0f, engine::Input::GetAxis("Vertical"));
    // Without this a diagonal of (1, 1) would have length 1.41 and walk faster; the threshold
    // keeps a zero input from being divided by its length.
    if (glm::length(input) > 1e-6f) input = glm::normalize(input);
    // Velocity here is a direction of length 0 to 1, multiplied by the speed later. With a factor
    // of 5, going from rest to full takes 0.2 s.
    gait.velocity = engine::Vec::MoveTowards(gait.velocity, input, dt * moveInputFactor);
    gait.rSpeed = engine::Mathf::MoveTowards(gait.rSpeed, engine::Input::GetAxis("Mouse X") * rotationSpeed,
                                             rotateInputFactor * dt);
    engine::Transform* body = transform();
    body->setLocalRotation(body->localRotation() *
                           engine::Quat::AngleAxis(gait.rSpeed * dt, glm::vec3(0, 1, 0)));
    // The body moves first, so the gait works out the step from the new position.
    auto move = [&] {
        body->setPosition(body->position() + gait.velocity * mSpeed * dt);
        gait.Steppy(body, mSpeed);
    };
    move();
    // Turned toward a target direction nothing sets, which leaves it along the body.
    rotateDirection = body->forward();
    if (glm::length(gait.targetDirection) > gait.stopDistance) move();
    gait.Draw(body);
}
