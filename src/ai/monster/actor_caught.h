#pragma once
// What happens when the monster catches the player: the view is turned to the monster and
// dragged toward it, the screen goes black, a life is lost, the lives screen (or game over)
// opens and the player wakes at the respawn point. Its four events are raised in the order
// declared.
#include <functional>

#include "actors/framework/actor_behaviour.h"
#include "world/interactables/position_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"

namespace Orvak::Common::GameEvents {
class GameEventData;
class GameEventInfo;
}  // namespace Orvak::Common::GameEvents
class Actor_Teleport;
class Actor_PlayerMovement;

class Actor_Caught : public ActorBehaviour {
    ENGINE_TYPE(Actor_Caught, ActorBehaviour)
  public:
    static constexpr float kAlignLength = 0.25f;
    static constexpr float kCaughtLength = 2.75f;
    static constexpr float kTargetPitch = 10.0f;
    static constexpr float kBelowMonster = 0.5f;
    static constexpr float kDragToward = 0.7f;
    static constexpr float kFadeDelay = 1.0f;
    static constexpr float kFadeLength = 0.1f;

    // The screens the sequence opens, through systems of their own; tests fill them in. Empty
    // ones log what they would have done.
    struct Screens {
        std::function<void()> openLivesScreen;
        std::function<void()> gameOver;
        // A lives screen is still showing.
        std::function<bool()> losingLife;
    };
    static Screens& screens();

    engine::Ref<Orvak::Common::GameEvents::GameEventData> _gameEvent;
    engine::Ref<PositionData> _respawnPosition;
    engine::AnimationCurve _baseMovementCurve;
    float _afterCaughtWait = 1.0f;
    float _respawnWait = 1.0f;

    Orvak::Common::Utility::SecureEvent<> playerCaughtStartEvent;
    Orvak::Common::Utility::SecureEvent<> playerScreamEvent;
    Orvak::Common::Utility::SecureEvent<> playerCaughtEndEvent;
    Orvak::Common::Utility::SecureEvent<> playerWakeEvent;

    // Starts the sequence; ignored while one runs (a second catch would cost a second life).
    void GetCaught();
    void ReceiveEvent(const Orvak::Common::GameEvents::GameEventInfo& info);
    // The respawn: nothing without lives (the game-over screen may call it again with true).
    void StartReset(bool hasLives);
    void StartPlayerWakeRoutine(glm::vec3 position, float angle);
    bool sequenceRunning() const { return running_; }
    bool waking() const { return waking_; }

    void AssignActorReferences(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

    // -180 < angle <= 180.
    static float SignedAngle(float degrees);

  private:
    engine::Routine CaughtRoutine();
    engine::Routine WakeRoutine();

    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_PlayerMovement> _movement;
    bool running_ = false;
    bool waking_ = false;
};
