#pragma once
// The player's link to the in-game HUD and the menus above it: the pause button pauses (the HUD
// hides, the pause triggers open the pause popup, the menu host loads), the pause popup un-pauses,
// and game over takes the game to its screens.
#include <functional>
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Actor_Input;

class Actor_Hud : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hud, ActorBehaviour)
  public:
    using TriggerList = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;

    // Hidden while a menu is over the game.
    engine::Ref<engine::GameObject> root;
    TriggerList onPauseTriggers;
    TriggerList onInventoryTriggers;
    TriggerList onGameOverTriggers;

    // `callback` runs once the menu host has loaded.
    void Pause(std::function<void()> callback = nullptr);
    void UnPause();
    void GameOver();

    // An advert is due (every 300 s of real time in the practice mode).
    static Orvak::Common::Utility::SecureEvent<>& requestAdEvent();

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Input> _input;
};
