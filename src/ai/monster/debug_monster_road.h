#pragma once
// The monster's part of the debug road, until the level set-up and the cinematics exist: lives
// are set at the start, the player leaving the foyer for the first time raises
// "exitStartingRoomEvent" (the house cinematic's job), and the log shows every state the monster
// enters, every life lost and the player going into and out of hiding. In development runs K
// has the player caught.
#include <string>

#include "actors/player/actor_hide.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/core/behaviour.h"

class Debug_MonsterRoad : public engine::Behaviour {
    ENGINE_TYPE(Debug_MonsterRoad, engine::Behaviour)
  public:
    std::string _startingRoom = "1_Foyer";

    bool exitRaised() const { return exitRaised_; }

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    void StateChanged(Actor_MonsterAI::MonsterState state);
    void CaughtEnded();
    void LogHiding(Actor& player);
    void Wire();

    bool exitRaised_ = false;
    bool logged_ = false;
    Actor_Hide::HidingState hidingState_ = Actor_Hide::HidingState::None;
    Actor_MonsterAI::MonsterState lastState_ = Actor_MonsterAI::MonsterState::Hidden;
    engine::Ref<Actor_MonsterAI> brain_;
    engine::Ref<engine::Object> caught_;
};
