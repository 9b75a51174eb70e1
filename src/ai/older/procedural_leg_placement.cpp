/*
 * Plants a foot by casting a sphere from the pole target, or from the leg itself without one,
 * towards the resting position shifted by worldVelocity. Step picks worldTarget and stamps
 * lastStep; from that stamp Update derives the progress that blends the foot there, and decides
 * when the cooldown allows another step.
 */
#include "ai/older/procedural_leg_placement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics.h"

ENGINE_REGISTER_TYPE(ProceduralLegPlacement);

void ProceduralLegPlacement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("optimalRestingPosition", optimalRestingPosition);
    a("worldVelocity", worldVelocity);
    a("ikTarget", ikTarget);
    a("ikPoleTarget", ikPoleTarget);
    a("autoStep", autoStep);
    a("solidLayer", solidLayer);
    a("stepRadius", stepRadius);
    a("stepHeightCurve", stepHeightCurve);
    a("stepHeightMultiplier", stepHeightMultiplier);
    a("stepCooldown", stepCooldown);
    a("stepDuration", stepDuration);
    a("stepOffset", stepOffset);
}

void ProceduralLegPlacement::Start() {
    // With no velocity the first step aims at the resting position itself.
    worldVelocity = glm::vec3(0.0f);
    Step();
}

void ProceduralLegPlacement::Update() {
    UpdateIkTarget();
    if (engine::Time::time() > lastStep + stepCooldown && autoStep) Step();
}

void ProceduralLegPlacement::Step() {
    const glm::vec3 origin = ikPoleTarget ? ikPoleTarget->position() : transform()->position();
    const glm::vec3 direction = desiredPosition() - origin;
    const float length = glm::length(direction);
    engine::RaycastHit hit;
    // Dividing by a length near zero would give no usable direction, so that case falls back to
    // the resting position. The cast reaches twice the distance: a desired point 1 unit away is
    // searched for up to 2 units.
    if (length > 1e-6f &&
        engine::Physics::SphereCast(origin, stepRadius, direction / length, hit, length * 2.0f, solidLayer))
        worldTarget = hit.point;
    else
        worldTarget = restingPosition();
    lastStep = engine::Time::time();
}

float ProceduralLegPlacement::stepProgress() const {
    // The negated test also catches NaN; a step without duration counts as finished.
    if (!(stepDuration > 0.0f)) return 1.0f;
    return std::clamp((engine::Time::time() - lastStep) / stepDuration, 0.0f, 1.0f);
}

void ProceduralLegPlacement::UpdateIkTarget() {
    auto* foot = ikTarget.get();
    if (!foot) return;
    const float t = stepProgress();
    foot->setPosition(glm::mix(foot->position(), worldTarget, t) +
                      glm::vec3(0.0f, stepHeightCurve.Evaluate(t) * stepHeightMultiplier, 0.0f));
}
