#pragma once
#include "actors/framework/actor_behaviour.h"
#include "actors/input/input_system_character.h"

// Owns the player's character input and can mute it for a number of frames.
class Actor_Input : public ActorBehaviour {
    ENGINE_TYPE(Actor_Input, ActorBehaviour)
  public:
    InputSystem_Character* inputSystem_Character() const { return _inputSystem_Character.get(); }
    bool inputDisabled() const { return characterInputDisabledFrames > 0; }
    int disabledFramesLeft() const { return characterInputDisabledFrames; }

    // Mutes the input for this frame and the following frames - 1.
    void DisableCharacterInputForFrames(int frames);
    void SetPlayerIndex(int playerIndex);

    void InitializeBehaviour(Actor* newActor) override;
    // After each frame, on its own rather than as a tick of the actor.
    void LateUpdate() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<InputSystem_Character> _inputSystem_Character;

  private:
    int characterInputDisabledFrames = 0;
};
