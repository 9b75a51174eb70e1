#include "ai/older/actor_sound_family.h"

#include <algorithm>

#include "ai/family/actor_collect_family.h"
#include "ai/older/actor_family_panic.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_slime_transformation.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Sound_Family);

void Actor_Sound_Family::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_screamEvent", _screamEvent);
    a("_runAwayEvent", _runAwayEvent);
    a("_vacuumEvent", _vacuumEvent);
    a("_slimeMovementEvent", _slimeMovementEvent);
}

void Actor_Sound_Family::AssignActorReferences(Actor* newActor) {
    Actor_Sound::AssignActorReferences(newActor);
    _transformation = GetBehaviour<Actor_SlimeTransformation>();
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
    _collect = GetBehaviour<Actor_CollectFamily>();
    _panic = GetBehaviour<Actor_Family_Panic>();
    if (auto* t = _transformation.get())
        t->screamEvent.AddListener(this, &Actor_Sound_Family::ScreamReceived);
    if (auto* c = _collect.get())
        c->vacuumCompleteEvent.AddListener(this, &Actor_Sound_Family::VacuumCompleteReceived);
    if (auto* p = _panic.get()) p->panicEvent.AddListener(this, &Actor_Sound_Family::PanicReceived);
}

void Actor_Sound_Family::UpdateBehaviour() {
    Actor_Sound::UpdateBehaviour();
    CheckMovement();
}

void Actor_Sound_Family::StopMovementLoop() {
    if (!_movementSoundPlaying) return;
    _movementSoundPlaying = false;
    _slimeMovementInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _slimeMovementInstance.Release();
}

void Actor_Sound_Family::CheckMovement() {
    if (_slimeMovementEvent.empty()) return;
    auto* p = _pathfinding.get();
    if (!p || !p->moving) {
        StopMovementLoop();
        return;
    }
    if (!_movementSoundPlaying) {
        auto* audio = engine::AudioEngine::Current();
        if (!audio) return;
        _movementSoundPlaying = true;
        _slimeMovementInstance = audio->CreateInstance(_slimeMovementEvent);
        _slimeMovementInstance.Start();
    }
    _slimeMovementInstance.Set3DPosition(transform()->position());
    _slimeMovementInstance.SetVolume(std::clamp(p->moveSpeed() * 0.1f, 0.0f, 1.0f));
}

void Actor_Sound_Family::VacuumCompleteReceived() {
    StopMovementLoop();
    PlayFMODEventOneShot(_vacuumEvent);
}
