/*
 * Plays two loops and two one-shot sounds for a family member. State events fire the one-shots and
 * set the pant's target volume, while UpdateBehaviour moves the current volume toward it, keeps
 * the loops at the member's position and starts or stops the walk loop from the AI's current
 * state. The pant loop starts at volume 0 on initialization and keeps running between fades.
 * StopLoops is reached from disabling, termination and destruction, so it has to cope with loops
 * that have already ended.
 */
#include "ai/family/actor_family_sound.h"

#include <algorithm>

#include "actors/framework/actor_player.h"
#include "common/utility/extra_math.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "systems/audio/fmod_event_manager.h"

ENGINE_REGISTER_TYPE(Actor_FamilySound);

using FS = Actor_FamilyAI::FamilyState;

void Actor_FamilySound::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_screamEvent", _screamEvent);
    a("_pantEvent", _pantEvent);
    a("_suckUpEvent", _suckUpEvent);
    a("_walkEvent", _walkEvent);
    a("_slitherFalloffDistance", _slitherFalloffDistance);
    a("_slitherFalloffCurve", _slitherFalloffCurve);
}

void Actor_FamilySound::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _familyAI = GetBehaviour<Actor_FamilyAI>();
    if (auto* ai = _familyAI.get())
        ai->changeStateEvent.AddListener(this, &Actor_FamilySound::ChangeStateReceived);
}

void Actor_FamilySound::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    StartPant();
}

void Actor_FamilySound::StartPant() {
    // A valid instance counts as started, so initialization and enabling can both call this
    // without doubling the loop.
    if (_pantInstance.isValid()) return;
    auto* audio = engine::AudioEngine::Current();
    if (!audio || _pantEvent.empty()) return;
    _pantInstance = audio->CreateInstance(_pantEvent);
    // Volume and position are set before Start so that the loop does not begin at a default level
    // or place.
    _pantInstance.SetVolume(_currentPantVolume);
    _pantInstance.Set3DPosition(transform()->position());
    _pantInstance.Start();
}

void Actor_FamilySound::StartWalk() {
    if (_walkPlaying) return;
    _walkInstance = FMODEventManager::StartLoop(_walkEvent);
    // Read from the handle rather than assumed: after a failed start the flag stays false, and
    // UpdateBehaviour tries again on the next frame of running.
    _walkPlaying = _walkInstance.isValid();
}

void Actor_FamilySound::StopWalk() {
    if (_walkPlaying) FMODEventManager::StopLoop(_walkInstance);
    _walkInstance = {};
    _walkPlaying = false;
}

void Actor_FamilySound::StopLoops() {
    StopWalk();
    if (_pantInstance.isValid()) FMODEventManager::StopLoop(_pantInstance);
    _pantInstance = {};
}

float Actor_FamilySound::Falloff() const {
    Actor* p = Actor_Player::player.get();
    // With no player the distance stays 0, as if the player stood right at the member.
    float distance = 0.0f;
    if (p) {
        glm::vec3 d = p->transform()->position() - transform()->position();
        // Height counts four times, so a player one floor away sounds far off: 3 units across and
        // 1 up give sqrt(9 + 16) = 5.
        d.y *= kVerticalWeight;
        distance = glm::length(d);
    }
    // A falloff distance of 0 or less: full at the member, nothing beyond.
    const float x = _slitherFalloffDistance > 0.0f ? Orvak::Common::Utility::ExtraMath::Map(
                                                         distance, 0.0f, _slitherFalloffDistance, 1.0f, 0.0f)
                                                   : (distance <= 0.0f ? 1.0f : 0.0f);
    // The curve is read at 1 beside the member and at 0 at the falloff distance; with the default
    // of 30, a distance of 15 reads it at 0.5. Negative curve values are cut to 0.
    return std::max(0.0f, Actor_FamilyAI::EvaluateCurve(_slitherFalloffCurve, x));
}

void Actor_FamilySound::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    // A full swing between 0 and 1 takes 0.75 s, so a frame of 0.075 s moves the volume by 0.1.
    _currentPantVolume =
        engine::Mathf::MoveTowards(_currentPantVolume, _targetPantVolume, dt / kPantFadeTime);
    if (_pantInstance.isValid()) {
        _pantInstance.SetVolume(_currentPantVolume);
        _pantInstance.Set3DPosition(transform()->position());
    }
    // Polling the state ends the walk loop on any change away from running, including Cowering,
    // whose event handler does not stop it.
    const bool running = _familyAI && _familyAI->currentState() == FS::RunningAway;
    if (running) {
        StartWalk();
        if (_walkPlaying) {
            _walkInstance.Set3DPosition(transform()->position());
            _walkInstance.SetParameterByName(kDistanceParameter, Falloff());
        }
    } else {
        StopWalk();
    }
}

void Actor_FamilySound::ChangeStateReceived(FS state) {
    switch (state) {
        case FS::Screaming:
            if (!_screamEvent.empty()) FMODEventManager::PlayOneShot(_screamEvent, gameObject());
            break;
        case FS::RunningAway:
            _targetPantVolume = 1.0f;
            // Starts the loop with the event; its position and distance parameter come from
            // UpdateBehaviour.
            StartWalk();
            break;
        case FS::Cowering:
            _targetPantVolume = 0.0f;
            break;
        case FS::SuckingUp:
            if (!_suckPlayed && !_suckUpEvent.empty())
                FMODEventManager::PlayOneShot(_suckUpEvent, gameObject());
            // Nothing clears this flag, so the suck-up sound plays at most once per component,
            // however often the state returns.
            _suckPlayed = true;
            _targetPantVolume = 0.0f;
            StopWalk();
            break;
        case FS::SpawningFromObject:
            break;
    }
}

// Before initialization the pant loop is left alone, since InitializeBehaviour starts it.
void Actor_FamilySound::OnEnable() {
    Super::OnEnable();
    // Back from a switch-off before the collection (the loops ended with it).
    if (initialized) StartPant();
}

void Actor_FamilySound::OnDisable() {
    // Switching the member off ends its loops, as its collection flight does.
    StopLoops();
    Super::OnDisable();
}

void Actor_FamilySound::TerminateBehaviour() {
    Super::TerminateBehaviour();
    StopLoops();
}

void Actor_FamilySound::OnDestroy() {
    StopLoops();
    Super::OnDestroy();
}
