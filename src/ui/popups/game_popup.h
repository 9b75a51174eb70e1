#pragma once
// Base of the in-game popups and the modal dialogs. While alive in gameplay a popup holds the
// gameplay sub-state of its choice every frame; it frees the pointer when it first runs and
// locks it again on close if it was locked.
#include "common/spine/game_state.h"
#include "engine/core/behaviour.h"

class GamePopup : public engine::Behaviour {
    ENGINE_TYPE(GamePopup, engine::Behaviour)
  public:
    bool _destroyOnClose = true;
    GameState::GameplaySubstate gameSubstate = GameState::GameplaySubstate::UINoPause;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    virtual void Close();

    bool cursorLocked() const { return _cursorLocked; }
    // Destroyed, or to be destroyed at the end of this frame.
    bool isClosing() const;

    void Serialize(engine::Archive& a) override;

  private:
    bool _cursorLocked = false;
};
