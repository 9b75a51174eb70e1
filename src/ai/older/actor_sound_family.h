/*
 * Declares a sound behaviour whose public handlers are subscribed to events of sibling behaviours
 * and play the audio event held in the matching string.
 */
#pragma once
// The older family member's sounds: scream, run-away and vacuum one-shots and a slime movement
// loop while the path follower moves.
#include <string>

#include "actors/player/actor_sound.h"
#include "ai/older/slime_movement_loop.h"
#include "engine/audio/audio_event_instance.h"

class Actor_SlimeTransformation;
class Actor_Pathfinding;
class Actor_CollectFamily;
class Actor_Family_Panic;

class Actor_Sound_Family : public Actor_Sound {
    ENGINE_TYPE(Actor_Sound_Family, Actor_Sound)
  public:
    std::string _screamEvent, _runAwayEvent, _vacuumEvent, _slimeMovementEvent;

    bool movementSoundPlaying() const { return _movementLoop.playing(); }

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void CheckMovement();
    void ScreamReceived() { PlayFMODEventOneShot(_screamEvent); }
    void PanicReceived() { PlayFMODEventOneShot(_runAwayEvent); }
    void VacuumCompleteReceived();
    // Plays the movement event as a one-shot at the given position, apart from _movementLoop, so
    // movementSoundPlaying() does not reflect it.
    void StepReceived(glm::vec3 position) { PlayFMODEventOneShot(_slimeMovementEvent, position); }

  private:
    // These references are looked up again on each AssignActorReferences call and are null where
    // the actor lacks the behaviour.
    engine::Ref<Actor_SlimeTransformation> _transformation;
    engine::Ref<Actor_Pathfinding> _pathfinding;
    engine::Ref<Actor_CollectFamily> _collect;
    engine::Ref<Actor_Family_Panic> _panic;
    SlimeMovementLoop _movementLoop;
};
