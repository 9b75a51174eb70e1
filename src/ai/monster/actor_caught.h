#pragma once
// What happens when the monster catches the player: the view is turned to the monster and
// dragged toward it, the screen goes black, a life is lost and the player wakes at the respawn
// point. Its four events are raised in the order declared.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"

class Actor_Caught : public ActorBehaviour {
    ENGINE_TYPE(Actor_Caught, ActorBehaviour)
  public:
    Orvak::Common::Utility::SecureEvent<> playerCaughtStartEvent;
    Orvak::Common::Utility::SecureEvent<> playerScreamEvent;
    Orvak::Common::Utility::SecureEvent<> playerCaughtEndEvent;
    Orvak::Common::Utility::SecureEvent<> playerWakeEvent;

    // Starts the sequence; ignored while one runs.
    void GetCaught();
    // The respawn: nothing without lives (the game-over screen may call it again with true).
    void StartReset(bool hasLives);
    bool caughtRunning() const { return running_; }

  private:
    bool running_ = false;
};
