#pragma once
// The leg stepper shared by the test walker and the older monster: which leg steps when, from
// the body's speed and turning. Legs step one after another, at most one every
// `timeBetweenSteps` / number of legs, each step lasting half the interval (at most 0.5 s).
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class ProceduralLegPlacement;

struct CreatureGait {
    engine::Ref<engine::GameObject> target;  // not read
    glm::vec3 velocity{0.0f};
    float averageRotationRadius = 3.0f;
    float rSpeed = 0.0f;              // degrees per second
    glm::vec3 targetDirection{0.0f};  // nothing writes it
    std::vector<engine::Ref<ProceduralLegPlacement>> legs;
    int index = 0;
    bool dynamicGait = true;
    float timeBetweenSteps = 0.25f;
    float maxTargetDistance = 1.0f;
    float lastStep = 0.0f;
    float stopDistance = 4.0f;

    // Still (no speed, no turn) under the dynamic gait, or without legs, no leg steps.
    void Steppy(engine::Transform* body, float mSpeed);
    // Development runs: the turning radius round the body and each leg's rest and desired points.
    void Draw(const engine::Transform* body) const;
    // +1, -1 or 0: the side of `forward` that `targetDir` lies on about `up`.
    static float AngleDir(const glm::vec3& forward, const glm::vec3& targetDir, const glm::vec3& up);
    void Serialize(engine::Archive& a);
};
