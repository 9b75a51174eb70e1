#pragma once
// Takes the player into a hiding spot, keeps them there (with a small sideways lean to peek) and
// brings them out through the HUD's context button. Movement, the multitool, its modules and the
// monster read `hidingState`.
#include "actors/framework/actor_behaviour.h"
#include "common/glossa/glossa_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"

class Actor_Hud;
class Actor_Input;
class Actor_PlayerMovement;
class Interactable_HidingSpot;
namespace engine {
class Transform;
}

class Actor_Hide : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hide, ActorBehaviour)
  public:
    enum class HidingState { None = 0, Transitioning = 1, Hidden = 2 };

    static constexpr float kLeanDistance = 0.15f;
    static constexpr float kLeanSmoothTime = 0.2f;

    float hideSpeed = 0.25f;  // progress per second of a move in or out
    engine::AnimationCurve movementCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve rotationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<Orvak::Glossa::GlossaData> hideData;  // the context button's label while hidden

    Orvak::Common::Utility::SecureEvent<> startHideEvent;
    Orvak::Common::Utility::SecureEvent<> hiddenEvent;
    Orvak::Common::Utility::SecureEvent<> exitHideEvent;

    HidingState hidingState() const { return hidingState_; }
    Interactable_HidingSpot* hidingSpot() const;
    glm::vec3 startPos() const { return startPos_; }
    float currentOffset() const { return currentOffset_; }
    bool moving() const { return moveRoutine_.running(); }

    bool CanHide() const { return hidingState_ == HidingState::None; }
    void Hide(Interactable_HidingSpot* target);
    // The context button's action.
    void Exit();
    // Ends any hiding at once, where the player stands, without an event (the caught sequence).
    void Cancel();
    void CaughtReceived() { Cancel(); }

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine HideRoutine(engine::Ref<engine::Transform> hidePos);
    engine::Routine HiddenRoutine();
    engine::Routine ExitRoutine(engine::Ref<engine::Transform> exitPos);
    engine::Routine MoveRoutine(glm::vec3 target, float targetYaw, float targetPitch);
    void StartHideRoutine(engine::Routine routine);
    bool MonsterEatingPlayer() const;

    engine::Ref<Actor_PlayerMovement> movement_;
    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_Hud> hud_;
    engine::Ref<Interactable_HidingSpot> hidingSpot_;
    engine::Coroutine hideRoutine_;
    engine::Coroutine moveRoutine_;
    HidingState hidingState_ = HidingState::None;
    glm::vec3 startPos_{0.0f};
    float currentOffset_ = 0.0f;
    float targetOffset_ = 0.0f;
    float offsetVelocity_ = 0.0f;
};
