#pragma once
// Lets the player stop a story-clue tape: the pause button or a catch cancels it.
#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class Actor_Caught;
class Actor_Input;
class StoryClueDataObject;

class Actor_TapePlayer : public ActorBehaviour {
    ENGINE_TYPE(Actor_TapePlayer, ActorBehaviour)
  public:
    void PlayTape(StoryClueDataObject* data);
    void CancelTape();

    void AssignActorReferences(Actor* newActor) override;
    void TerminateBehaviour() override;
    // Its own frame hook, not a tick of the actor.
    void Update() override;

  private:
    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_Caught> caught_;
};
