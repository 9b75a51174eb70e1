#pragma once
// The older monster's sounds: roar, eating and cupcake one-shots, a slime movement loop while
// the path follower moves (unless the creature steps), and an inhale loop while a cupcake is
// drawn in.
#include <string>

#include "actors/player/actor_sound.h"
#include "ai/older/slime_movement_loop.h"
#include "engine/audio/audio_event_instance.h"

class Actor_MonsterAIOld;
class Actor_Transformation;
class Actor_Pathfinding;
class Actor_CreatureController;
class Actor_EatCupcake;

class Actor_Sound_Monster : public Actor_Sound {
    ENGINE_TYPE(Actor_Sound_Monster, Actor_Sound)
  public:
    std::string _roarEvent, _eatEvent, _slimeMovementEvent, _inhalingEvent, _cupcakeConsumedEvent;
    bool _useSteps = false;

    bool movementSoundPlaying() const { return _movementLoop.playing(); }
    bool inhalingSoundPlaying() const { return _inhalingSoundPlaying; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void CheckMovement();
    void MonsterHideReceived();
    void EatPlayerReceived();
    void RoarReceived();
    void BeginInhalingReceived();
    void EndInhalingReceived();
    void CupcakeConsumedReceived();
    void StepReceived(glm::vec3 position) { PlayFMODEventOneShot(_slimeMovementEvent, position); }

  private:
    engine::Ref<Actor_MonsterAIOld> _ai;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Pathfinding> _pathfinding;
    engine::Ref<Actor_CreatureController> _creatureController;
    engine::Ref<Actor_EatCupcake> _cupcake;
    SlimeMovementLoop _movementLoop;
    engine::AudioEventInstance _inhalingInstance;
    bool _inhalingSoundPlaying = false;
};
