/*
 * Drives three sound instances from the state of the player and the monster. Start launches the
 * music and ambience loops, which run until destruction and are shaped through their floor
 * parameters. Each Update moves those parameters first and then reads the monster's state, so a
 * pursuit that begins in this frame silences the floor layers from the next one. Pursuit music is
 * created anew for each pursuit and stopped after its fade, or at once when the caught event
 * arrives.
 */
#include "systems/audio/music.h"

#include <algorithm>

#include "actors/framework/actor_player.h"
#include "ai/house/room_network.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "systems/audio/fmod_event_manager.h"

ENGINE_REGISTER_TYPE(Music);

using MS = Actor_MonsterAI::MonsterState;

void Music::FloorParameters::Serialize(engine::Archive& a) {
    a("parameterID", parameterID);
    a("floorIndices", floorIndices);
    a("currentValue", currentValue);
}

void Music::Start() {
    _musicEventInstance = FMODEventManager::StartLoop(_musicEventPath);
    _ambientEventInstance = FMODEventManager::StartLoop(_ambienceEventPath);
    // The listener is added only if the player exists at this moment; there is no later attempt.
    if (Actor* p = Actor_Player::player.get())
        if (auto* caught = p->GetBehaviour<Actor_Caught>())
            caught->playerCaughtEndEvent.AddListener(this, &Music::PlayerCaughtEndReceived);
}

// Moves each layer towards 1 on its own floors and towards 0 elsewhere, or towards 0 everywhere
// during a pursuit. With a length of 2 and a dt of 0.5 the step is 0.25, so a full change takes
// four frames. The value advances even when the instance lacks the parameter.
void Music::UpdateLayers(std::vector<FloorParameters>& layers, engine::AudioEventInstance& instance,
                         int floor, float dt) {
    // A length of 0 or less switches at once.
    const float step = _crossfadeLength > 0.0f ? dt / _crossfadeLength : 1.0f;
    for (auto& layer : layers) {
        const bool on = !_beingPursued && std::find(layer.floorIndices.begin(), layer.floorIndices.end(),
                                                    floor) != layer.floorIndices.end();
        layer.currentValue = engine::Mathf::MoveTowards(layer.currentValue, on ? 1.0f : 0.0f, step);
        if (instance.isValid() && instance.HasParameter(layer.parameterID))
            instance.SetParameterByName(layer.parameterID, layer.currentValue);
    }
}

void Music::Update() {
    const float dt = engine::Time::deltaTime();
    // Without a player there is no floor to compare with, so the layers hold their last values.
    if (Actor* p = Actor_Player::player.get()) {
        const int floor = RoomNetwork::GetFloor(p->transform()->position());
        UpdateLayers(_floorParameters, _musicEventInstance, floor, dt);
        UpdateLayers(_ambienceParameters, _ambientEventInstance, floor, dt);
    }
    if (Actor* m = Actor_Monster::monster.get())
        if (auto* brain = m->GetBehaviour<Actor_MonsterAI>()) {
            // States outside these four leave the flag as it was, so the pursuit music does not
            // flicker while the monster passes through them. The flag also holds when there is no
            // monster.
            const MS s = brain->currentState();
            if (s == MS::SawPlayer || s == MS::Charging) _beingPursued = true;
            if (s == MS::Hidden || s == MS::PatrollingToPoint) _beingPursued = false;
        }
    if (_beingPursued) {
        if (!_pursuitMusicPlaying) {
            if (auto* audio = engine::AudioEngine::Current())
                _pursuitMusicEventInstance = audio->CreateInstance(_pursuitMusicEventPath);
            _pursuitMusicEventInstance.SetVolume(1.0f);
            _pursuitMusicVolume = 1.0f;
            _pursuitMusicEventInstance.Start();
            // Set even when no audio engine supplied an instance, so creation is not tried again
            // on every frame of the pursuit.
            _pursuitMusicPlaying = true;
        }
        // Matters when a pursuit resumes during the fade: the same instance climbs back by 1 per
        // second, so from 0.5 it needs half a second.
        _pursuitMusicVolume = engine::Mathf::MoveTowards(_pursuitMusicVolume, 1.0f, dt);
        _pursuitMusicEventInstance.SetVolume(std::max(0.0f, _pursuitMusicVolume));
    } else if (_pursuitMusicPlaying) {
        // A last step can pass zero, for example 0.25 minus 0.5; the volume sent is therefore
        // clamped, and the test below accepts negative values.
        _pursuitMusicVolume -= _pursuitFadeLength > 0.0f ? dt / _pursuitFadeLength : 1.0f;
        _pursuitMusicEventInstance.SetVolume(std::max(0.0f, _pursuitMusicVolume));
        if (_pursuitMusicVolume <= 0.0f) StopPursuit(true);
    }
}

void Music::StopPursuit(bool fade) {
    _pursuitMusicPlaying = false;
    _pursuitMusicEventInstance.Stop(fade ? engine::AudioStopMode::AllowFadeOut
                                         : engine::AudioStopMode::Immediate);
    _pursuitMusicEventInstance.Release();
    _pursuitMusicEventInstance = {};
}

// Cuts the music off without a fade, and does nothing when no pursuit music is playing.
void Music::PlayerCaughtEndReceived() {
    if (!_pursuitMusicPlaying) return;
    _pursuitMusicVolume = 0.0f;
    _pursuitMusicEventInstance.SetVolume(0.0f);
    StopPursuit(false);
}

void Music::OnDestroy() {
    // Pointers are used so that the loop acts on the members themselves. The pursuit instance may
    // be an empty one here.
    for (auto* i : {&_musicEventInstance, &_ambientEventInstance, &_pursuitMusicEventInstance}) {
        i->Stop(engine::AudioStopMode::AllowFadeOut);
        i->Release();
    }
}

void Music::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_musicEventPath", _musicEventPath);
    a("_ambienceEventPath", _ambienceEventPath);
    a("_pursuitMusicEventPath", _pursuitMusicEventPath);
    a("_crossfadeLength", _crossfadeLength);
    a("_pursuitFadeLength", _pursuitFadeLength);
    a("_floorParameters", _floorParameters);
    a("_ambienceParameters", _ambienceParameters);
}
