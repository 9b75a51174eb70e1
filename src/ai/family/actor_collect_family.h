#pragma once
// A vacuumed family member's flight into the multitool: it shrinks on its way to the tool's
// nozzle, hangs there, is sucked into the tank, then `collectFamilyEvent` announces it and the
// actor is switched off. From the middle of the travel on it is drawn on the "FPS" layer, over
// the held tool. The tool parent is moved onto the nozzle every frame, so the member follows the
// player's turns.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"

class Actor_FamilyMember;
class Vacuumable_SlimeFam;

class Actor_CollectFamily : public ActorBehaviour {
    ENGINE_TYPE(Actor_CollectFamily, ActorBehaviour)
  public:
    static constexpr float kTankDuration = 0.33f;
    static constexpr const char* kFlightLayer = "FPS";

    // Editor settings.
    engine::Ref<Vacuumable_SlimeFam> _vacuumable;
    engine::Ref<engine::Transform> _toolParentTransform;
    engine::Ref<engine::Transform> _nozzleTransform;
    engine::Ref<engine::Transform> _tankTransform;
    glm::vec3 _nozzleAnimationScale{0.1f};
    float _collectTravelAnimationDuration = 0.4f;
    float _collectWaitAnimationDuration = 0.2f;
    engine::AnimationCurve _collectAnimationScaleCurve;
    engine::AnimationCurve _collectAnimationMotionCurve;

    // Raised when the member reaches the nozzle.
    Orvak::Common::Utility::SecureEvent<> vacuumCompleteEvent;
    // True while a flight runs.
    bool isCollecting = false;
    // Frames in which the vacuumable reported vacuuming since the last update.
    bool isVacuuming = false;

    bool shiftedLayer() const { return _shiftedLayer; }
    bool collected() const { return _collected; }
    engine::Transform* multitoolNozzleTransform() const { return _multitoolNozzleTransform.get(); }

    void StartCollectRoutine();
    void StopCollectRoutine();
    void VacuumingReceived();
    void FollowMultitoolTransform();
    // Raises `collectFamilyEvent` once.
    void CollectFamilyMember();

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine CollectRoutine();
    // Without a nozzle: stored and switched off at once.
    void FinishWithoutFlight();

    engine::Ref<Actor_FamilyMember> _family;
    engine::Ref<engine::Transform> _multitoolNozzleTransform;
    float _collectTimer = 0.0f;
    glm::vec3 _collectStartingPosition{0.0f};
    glm::quat _collectStartingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _collectStartingScale{1.0f};
    bool _shiftedLayer = false;
    bool _collected = false;
    engine::Coroutine _collectRoutine;
    bool vacuumedThisFrame_ = false;
};
