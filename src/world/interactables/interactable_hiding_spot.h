#pragma once
// A wardrobe, cupboard or the space under a bed. Used from in front, it hands the player to the
// hiding behaviour, which carries them to `hidePos` and out to the exit the camera looks at most
// (this spot's or a linked spot's).
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "world/interactables/interactable.h"

class Actor_Hide;

class Interactable_HidingSpot : public Interactable {
    ENGINE_TYPE(Interactable_HidingSpot, Interactable)
  public:
    static constexpr float kFacingAngle = 40.0f;
    static constexpr float kCaughtTriggerDelay = 0.6f;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _exitGameEventTriggers;
    engine::Ref<engine::Transform> _hidePos;
    engine::Ref<engine::Transform> _exitPos;
    std::vector<engine::Ref<Interactable_HidingSpot>> _connections;
    float _entryDelay = 0.0f;
    float _exitDelay = 0.0f;

    engine::Transform* hidePos() const { return _hidePos.get(); }
    engine::Transform* exitpos() const { return _exitPos.get(); }
    float entryDelay() const { return _entryDelay; }
    float exitDelay() const { return _exitDelay; }
    // True from the moment the player starts hiding here until they leave or are caught.
    bool occupied() const { return occupied_; }

    bool CanInteract(Actor* actor) override;
    void Interact(Actor* actor) override;
    // The exit to leave by: this spot's, or a linked spot's nearer the camera's look.
    engine::Transform* GetExitPos() const;
    // Runs the exit triggers (the furniture's animations).
    void Exit();
    // The catch: the exit triggers 0.6 s later, only on the spot the player was hiding in.
    void PlayerCaughtReceived();

    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine CaughtRoutine();

    engine::Ref<Actor_Hide> _actorHide;
    bool occupied_ = false;
};
