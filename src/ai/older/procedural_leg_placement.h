#pragma once
// One procedurally stepping leg: a foot target placed by a sphere cast toward where the leg
// wants to stand and moved there in a timed step with a lift.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"

class ProceduralLegPlacement : public engine::Behaviour {
    ENGINE_TYPE(ProceduralLegPlacement, engine::Behaviour)
  public:
    glm::vec3 optimalRestingPosition{0.0f, 0.0f, 1.0f};
    glm::vec3 worldVelocity{1.0f, 0.0f, 0.0f};
    glm::vec3 worldTarget{0.0f};
    engine::Ref<engine::Transform> ikTarget;
    engine::Ref<engine::Transform> ikPoleTarget;
    bool autoStep = true;
    uint32_t solidLayer = 0xffffffffu;
    float stepRadius = 0.25f;
    engine::AnimationCurve stepHeightCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    float stepHeightMultiplier = 0.25f;
    float stepCooldown = 1.0f;
    float stepDuration = 0.5f;
    float stepOffset = 0.0f;  // no effect
    float lastStep = 0.0f;

    glm::vec3 restingPosition() const { return transform()->TransformPoint(optimalRestingPosition); }
    glm::vec3 desiredPosition() const { return restingPosition() + worldVelocity; }
    // 0 when a step has just begun, 1 when it has ended.
    float stepProgress() const;

    void Step();
    void UpdateIkTarget();

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;
};
