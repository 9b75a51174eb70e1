/*
 * Gathers the player's sound state and the handlers that play it. Sounds are picked by event path
 * strings: the short ones need only a path, while breathing and the cinematic track each keep an
 * event instance with a playing flag beside it. Footsteps run as a coroutine whose handle also
 * answers whether the player walks, and the detected floor is kept as a type together with its
 * event path. References to sibling behaviours of the actor supply the rest.
 */
#pragma once
// The player's sounds: footsteps that follow the floor under the player (and that the monster
// hears), breathing while hidden, the multitool's one-shots, the scream, the cinematic tracks and
// the story-clue tapes.
#include <string>

#include <glm/vec2.hpp>

#include "actors/player/actor_sound.h"
#include "actors/player/footstep_id.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class Actor_Caught;
class Actor_Cinematic;
class Actor_Hide;
class Actor_Input;
class Actor_MultiTool;
class Actor_MultiToolModule_ExHammer;
class Actor_MultiToolModule_SlimeLight;
class Actor_PlayerMovement;
class Actor_TapePlayer;
class StoryClueDataObject;
class ModuleSlot;
class MultiToolModuleData;

class Actor_PlayerSound : public Actor_Sound {
    ENGINE_TYPE(Actor_PlayerSound, Actor_Sound)
  public:
    static constexpr float kStepNoiseRadius = 2.5f;
    static constexpr float kFloorCastDistance = 1.0f;

    // An event path left empty mutes its sound wherever it goes through the one-shots of
    // Actor_Sound, which return at once on an empty path.
    std::string fireExhammerString, lockPickString, moduleDropString, modulePickupString, moduleSwapString,
        slimeLightOnString, slimeLightOffString;
    std::string slimeVacSuckLoopString, slimeVacSuckEndString, uiBloopSFXString;  // not used
    std::string footstepWood_String, footstepConcrete_String, footstepTile_String, footstepCarpet_String;
    std::string playerEatenSFXString, playerBreathingSFXString, cinematic2SFXString, cinematic3SFXString,
        cinematic4SFXString;
    // In both ranges x holds the lower end and y the upper one, so keep x at or below y when
    // tuning them.
    glm::vec2 footStepTimeRange{0.3f, 0.75f};
    glm::vec2 footStepVolumeRange{0.0f, 1.0f};
    float footstepSoundDetectRadius = 0.3f;

    void StartTape(StoryClueDataObject* data);
    // Returns a reference to the member, so the text a caller holds changes with the floor; copy
    // it to keep an older value.
    const std::string& GetCurrentFloorString() const { return currentFloorString_; }
    SFXFloorType currentFloorType() const { return currentFloorType_; }
    const std::string& ReturnFloorString(SFXFloorType type) const;
    void ResetFloorString();
    // Read from the coroutine handle instead of a flag of its own, so it cannot disagree with
    // whether the routine runs.
    bool walking() const { return walkSoundRoutine_.running(); }
    // A plain flag that does not ask the audio instance: code that starts or stops the breathing
    // must set it in the same step. The cinematic flag below follows the same rule.
    bool breathingSFXPlaying() const { return breathingSFXPlaying_; }
    bool cinematicSoundPlaying() const { return cinematicSoundPlaying_; }

    void PlayCinematicTrack(const std::string& path);
    void StopCinematicTrack();

    void Awake() override;
    void AssignActorReferences(Actor* newActor) override;
    void TerminateBehaviour() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine WalkRoutine();
    void DetectFloor();
    glm::vec3 YawPivot() const;
    glm::vec2 MoveAxis() const;
    void DoorCodesGenerated();
    void AtomicLockUnlockedReceived(int door);
    void ModuleChanged(MultiToolModuleData*, MultiToolModuleData*);
    void ModuleDropped(const ModuleSlot&);
    void ModulePickedUp(const ModuleSlot&);
    void SlimeLightActivated(bool on);
    void FireExhammer();
    void Scream();
    // These three take no arguments and differ only in the path they hand on. They share one
    // instance and one flag, so a single cinematic track is tracked at a time.
    void Cinematic2() { PlayCinematicTrack(cinematic2SFXString); }
    void Cinematic3() { PlayCinematicTrack(cinematic3SFXString); }
    void Cinematic4() { PlayCinematicTrack(cinematic4SFXString); }

    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_PlayerMovement> playerMovement_;
    engine::Ref<Actor_MultiTool> multiTool_;
    engine::Ref<Actor_MultiToolModule_SlimeLight> slimeLight_;
    engine::Ref<Actor_MultiToolModule_ExHammer> exHammer_;
    engine::Ref<Actor_Caught> caught_;
    engine::Ref<Actor_Hide> hide_;
    engine::Ref<Actor_TapePlayer> tapePlayer_;
    engine::Ref<Actor_Cinematic> cinematic_;

    std::string currentFloorString_;
    // The type starts as wood while the path above starts empty, so the two do not describe the
    // same floor until the path is first set.
    SFXFloorType currentFloorType_ = SFXFloorType::wood;
    engine::Coroutine walkSoundRoutine_;
    engine::AudioEventInstance breathingSFXInstance_;
    bool breathingSFXPlaying_ = false;
    engine::AudioEventInstance cinematicSoundInstance_;
    bool cinematicSoundPlaying_ = false;
};
