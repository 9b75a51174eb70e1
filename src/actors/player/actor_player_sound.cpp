/*
 * Plays the player's sounds through FMOD events: one-shots for tool, lock and scream, footsteps, a
 * breathing loop while hidden and one cinematic track at a time. AssignActorReferences ties
 * handlers to other behaviours' events and TerminateBehaviour unties them; the door code events
 * are handled apart, in Awake and OnDestroy. Update reads the hiding state, starts or stops the
 * walking coroutine and looks for the floor type. The coroutine plays each step with the floor
 * last found and then falls back to wood, so another floor has to be detected again for the next
 * step.
 */
#include "actors/player/actor_player_sound.h"

#include <algorithm>
#include <cmath>

#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/modules/actor_multi_tool_module_ex_hammer.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_light.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/actor_tape_player.h"
#include "actors/player/tape_player.h"
#include "ai/monster/actor_caught.h"
#include "ai/navigation/noise.h"
#include "common/spine/layer_mask_database.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "systems/audio/fmod_event_manager.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(Actor_PlayerSound);

void Actor_PlayerSound::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("fireExhammerString", fireExhammerString);
    a("lockPickString", lockPickString);
    a("moduleDropString", moduleDropString);
    a("modulePickupString", modulePickupString);
    a("moduleSwapString", moduleSwapString);
    a("slimeLightOnString", slimeLightOnString);
    a("slimeLightOffString", slimeLightOffString);
    a("slimeVacSuckLoopString", slimeVacSuckLoopString);
    a("slimeVacSuckEndString", slimeVacSuckEndString);
    a("uiBloopSFXString", uiBloopSFXString);
    a("footstepWood_String", footstepWood_String);
    a("footstepConcrete_String", footstepConcrete_String);
    a("footstepTile_String", footstepTile_String);
    a("footstepCarpet_String", footstepCarpet_String);
    a("playerEatenSFXString", playerEatenSFXString);
    a("playerBreathingSFXString", playerBreathingSFXString);
    a("cinematic2SFXString", cinematic2SFXString);
    a("cinematic3SFXString", cinematic3SFXString);
    a("cinematic4SFXString", cinematic4SFXString);
    a("footStepTimeRange", footStepTimeRange);
    a("footStepVolumeRange", footStepVolumeRange);
    a("footstepSoundDetectRadius", footstepSoundDetectRadius);
}

void Actor_PlayerSound::Awake() {
    // Subscribing takes two stages: the unlock event is hooked up only in DoorCodesGenerated, once
    // the codes exist.
    DoorCodes::doorCodesGeneratedEvent().AddListener(this, &Actor_PlayerSound::DoorCodesGenerated);
    // Gives the first steps a sound before any floor has been detected.
    currentFloorString_ = footstepWood_String;
}

void Actor_PlayerSound::DoorCodesGenerated() {
    DoorCodes::atomicLockUnlocked().AddListener(this, &Actor_PlayerSound::AtomicLockUnlockedReceived);
}

void Actor_PlayerSound::AssignActorReferences(Actor* newActor) {
    Actor_Sound::AssignActorReferences(newActor);
    input_ = GetBehaviour<Actor_Input>();
    playerMovement_ = GetBehaviour<Actor_PlayerMovement>();
    multiTool_ = GetBehaviour<Actor_MultiTool>();
    slimeLight_ = GetBehaviour<Actor_MultiToolModule_SlimeLight>();
    exHammer_ = GetBehaviour<Actor_MultiToolModule_ExHammer>();
    caught_ = GetBehaviour<Actor_Caught>();
    hide_ = GetBehaviour<Actor_Hide>();
    tapePlayer_ = GetBehaviour<Actor_TapePlayer>();
    cinematic_ = GetBehaviour<Actor_Cinematic>();
    if (auto* tool = multiTool_.get()) {
        tool->moduleChangedEvent.AddListener(this, &Actor_PlayerSound::ModuleChanged);
        tool->moduleDroppedEvent.AddListener(this, &Actor_PlayerSound::ModuleDropped);
        tool->modulePickedUpEvent.AddListener(this, &Actor_PlayerSound::ModulePickedUp);
    }
    if (auto* light = slimeLight_.get())
        light->slimeLightActivatedEvent.AddListener(this, &Actor_PlayerSound::SlimeLightActivated);
    if (auto* hammer = exHammer_.get())
        hammer->fireExhammerEvent.AddListener(this, &Actor_PlayerSound::FireExhammer);
    if (auto* caught = caught_.get()) caught->playerScreamEvent.AddListener(this, &Actor_PlayerSound::Scream);
    if (auto* c = cinematic_.get()) {
        c->startCinematic2Event.AddListener(this, &Actor_PlayerSound::Cinematic2);
        c->startCinematic3Event.AddListener(this, &Actor_PlayerSound::Cinematic3);
        c->startCinematic4Event.AddListener(this, &Actor_PlayerSound::Cinematic4);
        c->skipCinematicEvent.AddListener(this, &Actor_PlayerSound::StopCinematicTrack);
    }
}

// Mirrors the subscriptions in AssignActorReferences one for one; a listener added there has to be
// removed here as well. It works on the stored references, which is why the caught and cinematic
// behaviours are kept as members.
void Actor_PlayerSound::TerminateBehaviour() {
    if (auto* tool = multiTool_.get()) {
        tool->moduleChangedEvent.RemoveListener(this, &Actor_PlayerSound::ModuleChanged);
        tool->moduleDroppedEvent.RemoveListener(this, &Actor_PlayerSound::ModuleDropped);
        tool->modulePickedUpEvent.RemoveListener(this, &Actor_PlayerSound::ModulePickedUp);
    }
    if (auto* light = slimeLight_.get())
        light->slimeLightActivatedEvent.RemoveListener(this, &Actor_PlayerSound::SlimeLightActivated);
    if (auto* hammer = exHammer_.get())
        hammer->fireExhammerEvent.RemoveListener(this, &Actor_PlayerSound::FireExhammer);
    if (auto* caught = caught_.get())
        caught->playerScreamEvent.RemoveListener(this, &Actor_PlayerSound::Scream);
    if (auto* c = cinematic_.get()) {
        c->startCinematic2Event.RemoveListener(this, &Actor_PlayerSound::Cinematic2);
        c->startCinematic3Event.RemoveListener(this, &Actor_PlayerSound::Cinematic3);
        c->startCinematic4Event.RemoveListener(this, &Actor_PlayerSound::Cinematic4);
        c->skipCinematicEvent.RemoveListener(this, &Actor_PlayerSound::StopCinematicTrack);
    }
}

void Actor_PlayerSound::OnDestroy() {
    // These events belong to DoorCodes, not to the player's behaviours, so they could still call
    // this object after its end if the listeners stayed.
    DoorCodes::doorCodesGeneratedEvent().RemoveListener(this, &Actor_PlayerSound::DoorCodesGenerated);
    DoorCodes::atomicLockUnlocked().RemoveListener(this, &Actor_PlayerSound::AtomicLockUnlockedReceived);
    // Invalid handles are skipped: either sound may never have been started.
    if (breathingSFXInstance_.isValid()) breathingSFXInstance_.Release();
    if (cinematicSoundInstance_.isValid()) cinematicSoundInstance_.Release();
    Actor_Sound::OnDestroy();
}

// The point where the one-shots are placed: the yaw rotator if the movement behaviour has one,
// otherwise this object's own transform.
glm::vec3 Actor_PlayerSound::YawPivot() const {
    auto* m = playerMovement_.get();
    if (m && m->yawRotator()) return m->yawRotator()->position();
    return transform()->position();
}

// Missing input reads as a centred stick, so Update treats the player as standing still.
glm::vec2 Actor_PlayerSound::MoveAxis() const {
    auto* in = input_.get();
    if (!in || !in->inputSystem_Character()) return glm::vec2(0.0f);
    return in->inputSystem_Character()->moveAxis.axis();
}

void Actor_PlayerSound::ModuleChanged(MultiToolModuleData*, MultiToolModuleData*) {
    PlayFMODEventOneShot(moduleSwapString, YawPivot());
}
void Actor_PlayerSound::ModuleDropped(const ModuleSlot&) {
    PlayFMODEventOneShot(moduleDropString, YawPivot());
}
void Actor_PlayerSound::ModulePickedUp(const ModuleSlot&) {
    PlayFMODEventOneShot(modulePickupString, YawPivot());
}
void Actor_PlayerSound::SlimeLightActivated(bool on) {
    PlayFMODEventOneShot(on ? slimeLightOnString : slimeLightOffString, YawPivot());
}
void Actor_PlayerSound::FireExhammer() {
    PlayFMODEventOneShot(fireExhammerString, YawPivot());
}
// The lock's number is ignored: any atomic lock that opens is heard at the player, not at the
// door.
void Actor_PlayerSound::AtomicLockUnlockedReceived(int) {
    PlayFMODEventOneShot(lockPickString, YawPivot());
}
void Actor_PlayerSound::Scream() {
    PlayFMODEventOneShot(playerEatenSFXString);
}

// Wood also stands in for types without a case of their own. The result refers to a field of this
// object, so DetectFloor copies it.
const std::string& Actor_PlayerSound::ReturnFloorString(SFXFloorType type) const {
    switch (type) {
        case SFXFloorType::carpet:
            return footstepCarpet_String;
        case SFXFloorType::tile:
            return footstepTile_String;
        case SFXFloorType::concrete:
            return footstepConcrete_String;
        default:
            return footstepWood_String;
    }
}

// Type and string have to change together: DetectFloor skips a surface whose type equals the
// current one, so a stale string would stay in use.
void Actor_PlayerSound::ResetFloorString() {
    currentFloorType_ = SFXFloorType::wood;
    currentFloorString_ = footstepWood_String;
}

void Actor_PlayerSound::Update() {
    auto* hide = hide_.get();
    // Without a hide behaviour the player counts as not hiding.
    const auto state = hide ? hide->hidingState() : Actor_Hide::HidingState::None;
    if (state == Actor_Hide::HidingState::None) {
        const glm::vec2 axis = MoveAxis();
        if (axis.x != 0.0f || axis.y != 0.0f) {
            // Started only when not already running, since a restart on each frame would put the
            // step timer back to zero and no step would sound.
            if (!walkSoundRoutine_.running()) walkSoundRoutine_ = StartCoroutine(WalkRoutine());
        } else if (walkSoundRoutine_.running()) {
            // Stopping discards the step in progress. The timer is local to the routine, so the
            // next walk begins with a full step period before its first sound.
            StopCoroutine(walkSoundRoutine_);
        }
        DetectFloor();
    } else if (walkSoundRoutine_.running()) {
        // While hiding, and also on the way in or out, there are no steps and no floor detection,
        // whatever the stick does.
        StopCoroutine(walkSoundRoutine_);
    }

    // With no breathing event set, the whole loop is skipped.
    if (!playerBreathingSFXString.empty()) {
        if (state == Actor_Hide::HidingState::Hidden) {
            // The flag lets the loop start once on entering the Hidden state instead of once per
            // frame; leaving that state stops it and rearms the flag.
            if (!breathingSFXPlaying_) {
                breathingSFXInstance_ = FMODEventManager::StartLoop(playerBreathingSFXString);
                breathingSFXPlaying_ = true;
            }
            // Repeated on each frame so that the loop stays at the player; the cinematic track
            // below is moved the same way.
            breathingSFXInstance_.Set3DPosition(transform()->position());
        } else if (breathingSFXPlaying_) {
            FMODEventManager::StopLoop(breathingSFXInstance_);
            breathingSFXPlaying_ = false;
        }
    }
    if (cinematicSoundPlaying_) cinematicSoundInstance_.Set3DPosition(transform()->position());
}

// Sweeps a sphere upwards from the transform and takes the type from a FootstepID on the
// collider's own object. Hits are not sorted, so the last one with an ID wins: carpet followed by
// tile gives tile. If none has an ID the type stays, so the first step after leaving a carpet can
// still sound like carpet; the reset after it brings back wood.
void Actor_PlayerSound::DetectFloor() {
    const engine::Ray ray{transform()->position(), {0.0f, 1.0f, 0.0f}};
    const uint32_t mask = static_cast<uint32_t>(LayerMaskDatabase::soundFloor());
    for (auto& hit :
         engine::Physics::SphereCastAll(ray, footstepSoundDetectRadius, kFloorCastDistance, mask)) {
        auto* c = hit.collider.get();
        auto* id = c ? c->gameObject()->GetComponent<FootstepID>() : nullptr;
        // Surfaces without an ID are passed over, and an unchanged type saves copying the string.
        if (!id || id->floorType == currentFloorType_) continue;
        currentFloorType_ = id->floorType;
        currentFloorString_ = ReturnFloorString(id->floorType);
    }
}

// Steps follow the stick, not the movement: pushing against a wall still sounds.
engine::Routine Actor_PlayerSound::WalkRoutine() {
    float timer = 0.0f;
    for (;;) {
        const glm::vec2 axis = MoveAxis();
        // The stronger axis sets the pace, so a full diagonal counts as 1, the same as straight
        // ahead.
        const float d = std::max(std::abs(axis.x), std::abs(axis.y));
        // x is the step time at full deflection and y the one near the centre. With a range of 0.4
        // to 0.8, half deflection gives 0.8 - 0.5 * 0.4 = 0.6 seconds.
        const float period = footStepTimeRange.y + d * (footStepTimeRange.x - footStepTimeRange.y);
        // The timer is the completed share of a step, not seconds, so a change of pace in mid-step
        // affects only the rest of it. A period of zero or less completes the step at once and
        // avoids the division.
        if (timer < 1.0f) {
            if (period > 0.0f)
                timer += engine::Time::deltaTime() / period;
            else
                timer = 1.0f;
        } else {
            // Any excess over 1 is dropped, and the step sounds on the frame after the timer fills
            // up.
            timer = 0.0f;
            // Runs the other way round from the period: x is the volume near the centre, y at full
            // deflection. A range of 0.2 to 1 gives 0.6 at half deflection.
            const float volume = footStepVolumeRange.x + d * (footStepVolumeRange.y - footStepVolumeRange.x);
            PlayFMODEventOneShot(currentFloorString_, volume, YawPivot());
            engine::Log::Debug("Actor_PlayerSound: footstep {}", currentFloorString_);
            // The radius is fixed, so a soft step makes noise as far as a loud one.
            Noise::MakeNoise(transform()->position(), kStepNoiseRadius);
            // Has to come after the sound, which still needs the detected floor.
            ResetFloorString();
        }
        co_await engine::WaitNextFrame{};
    }
}

void Actor_PlayerSound::PlayCinematicTrack(const std::string& path) {
    engine::Log::Info("PLAY CINEMATIC ONE SHOT");
    // Comes before the checks, so a new track replaces the old one, and an empty path or a missing
    // audio engine still ends what was playing.
    StopCinematicTrack();
    if (path.empty()) return;
    engine::Log::Info("PLAY: {}", path);
    auto* audio = engine::AudioEngine::Current();
    if (!audio) return;
    cinematicSoundInstance_ = audio->CreateInstance(path);
    cinematicSoundInstance_.Start();
    // Makes Update move the track along with the player until StopCinematicTrack clears the flag.
    cinematicSoundPlaying_ = true;
}

// Also the listener for skipped cinematics, and harmless when no track was started, as each use of
// the handle checks it first. The stop allows a fade-out, so the sound may ring on briefly.
void Actor_PlayerSound::StopCinematicTrack() {
    if (cinematicSoundInstance_.isValid() &&
        cinematicSoundInstance_.playbackState() != engine::AudioPlaybackState::Stopped)
        cinematicSoundInstance_.Stop(engine::AudioStopMode::AllowFadeOut);
    cinematicSoundPlaying_ = false;
    // Released after the stop, because the handle is given up here and could not stop the track
    // any more. The empty instance put in its place keeps OnDestroy from releasing the same one
    // again.
    if (cinematicSoundInstance_.isValid()) cinematicSoundInstance_.Release();
    cinematicSoundInstance_ = engine::AudioEventInstance();
}

// The tape player behaviour only decides whether tapes can be played at all; the playing goes
// through TapePlayer itself.
void Actor_PlayerSound::StartTape(StoryClueDataObject* data) {
    if (tapePlayer_) TapePlayer::PlayTape(data);
}
