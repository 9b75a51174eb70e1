#pragma once
// One leg of a monster model: a ray along `_raycaster`'s forward finds the ground; when the hit
// moves farther than `_stepDistance` from the foot's step, a new step lifts the foot target
// along `_stepHeightCurve` to the new point over `_stepLength` seconds. A step sounds as it starts
// and again at 45 %. After the animator, the leg's two bones bend to the foot target.
#include <glm/vec3.hpp>

#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"

class ProceduralLegPlacement2 : public engine::Behaviour {
    ENGINE_TYPE(ProceduralLegPlacement2, engine::Behaviour)
  public:
    struct GroundHit {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
    };
    static constexpr float kRayLength = 100.0f;
    static constexpr float kSecondSound = 0.45f;

    engine::Ref<engine::Transform> _raycaster;
    engine::Ref<engine::Transform> _ikTarget;
    engine::AnimationCurve _stepHeightCurve;
    float _stepHeight = 0.2f;
    float _stepDistance = 1.0f;
    float _stepLength = 0.25f;
    // The bones the solver bends (none: the target only moves).
    engine::Ref<engine::Transform> _upperBone;
    engine::Ref<engine::Transform> _lowerBone;
    engine::Ref<engine::Transform> _footBone;
    engine::Ref<engine::Transform> _kneeHint;

    Orvak::Common::Utility::SecureEvent<> footStepEvent;

    float stepTimer() const { return _stepTimer; }
    const GroundHit& targetStep() const { return _targetStepHit; }

    // One frame with the ground found at `hit` (or none).
    void Step(bool hasHit, const GroundHit& hit, float dt);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool _stepped = true;
    float _stepTimer = 2.0f;
    GroundHit _currentRaycastHit;
    GroundHit _previousStepHit;
    GroundHit _targetStepHit;
    bool placed_ = false;
};
