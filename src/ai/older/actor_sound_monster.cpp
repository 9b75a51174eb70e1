/*
 * Plays a monster's sounds in answer to events from its sibling behaviours and from
 * MonsterSpawning. Roar, catch and cupcake sounds are one-shots with no state, while the inhaling
 * sound is an instance held between a begin and an end event. The movement loop is polled in
 * UpdateBehaviour instead, from the path follower. Subscriptions are made in
 * AssignActorReferences, which has to run before InitializeBehaviour checks for the AI.
 */
#include "ai/older/actor_sound_monster.h"

#include <algorithm>

#include "ai/older/actor_creature_controller.h"
#include "ai/older/actor_eat_cupcake.h"
#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_transformation.h"
#include "ai/older/monster_spawning.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Sound_Monster);

void Actor_Sound_Monster::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_roarEvent", _roarEvent);
    a("_eatEvent", _eatEvent);
    a("_slimeMovementEvent", _slimeMovementEvent);
    a("_inhalingEvent", _inhalingEvent);
    a("_cupcakeConsumedEvent", _cupcakeConsumedEvent);
    a("_useSteps", _useSteps);
}

void Actor_Sound_Monster::AssignActorReferences(Actor* newActor) {
    Actor_Sound::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    _transformation = GetBehaviour<Actor_Transformation>();
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
    _creatureController = GetBehaviour<Actor_CreatureController>();
    _cupcake = GetBehaviour<Actor_EatCupcake>();
    // The hide event comes from MonsterSpawning itself, not from a behaviour on this actor, so it
    // is subscribed without a null check.
    MonsterSpawning::monsterHideEvent().AddListener(this, &Actor_Sound_Monster::MonsterHideReceived);
    if (auto* ai = _ai.get()) ai->catchEvent.AddListener(this, &Actor_Sound_Monster::EatPlayerReceived);
    if (auto* t = _transformation.get()) t->roarEvent.AddListener(this, &Actor_Sound_Monster::RoarReceived);
    if (auto* c = _cupcake.get()) {
        c->beginInhalingEvent.AddListener(this, &Actor_Sound_Monster::BeginInhalingReceived);
        c->endInhalingEvent.AddListener(this, &Actor_Sound_Monster::EndInhalingReceived);
        c->cupcakeConsumedEvent.AddListener(this, &Actor_Sound_Monster::CupcakeConsumedReceived);
    }
}

void Actor_Sound_Monster::InitializeBehaviour(Actor* newActor) {
    Actor_Sound::InitializeBehaviour(newActor);
    if (!_ai)
        engine::Log::Warning(
            "Actor_Sound_Monster \"{}\": no Actor_MonsterAIOld beside it; its catch sound stays silent",
            gameObject()->name());
}

void Actor_Sound_Monster::UpdateBehaviour() {
    Actor_Sound::UpdateBehaviour();
    // With _useSteps on, the loop is not updated; StepReceived plays the same event as one-shots
    // instead.
    if (!_useSteps) CheckMovement();
}

void Actor_Sound_Monster::CheckMovement() {
    _movementLoop.Update(_slimeMovementEvent, _pathfinding.get(), transform(), 0.15f);
}

void Actor_Sound_Monster::MonsterHideReceived() {
    _movementLoop.Stop();
}
void Actor_Sound_Monster::EatPlayerReceived() {
    PlayFMODEventOneShot(_eatEvent);
}
void Actor_Sound_Monster::RoarReceived() {
    PlayFMODEventOneShot(_roarEvent);
}
void Actor_Sound_Monster::CupcakeConsumedReceived() {
    PlayFMODEventOneShot(_cupcakeConsumedEvent);
}

void Actor_Sound_Monster::BeginInhalingReceived() {
    // A second begin without an end is ignored; otherwise the new instance would replace the one
    // that EndInhalingReceived has to stop.
    if (_inhalingEvent.empty() || _inhalingSoundPlaying) return;
    auto* audio = engine::AudioEngine::Current();
    if (!audio) return;
    _inhalingSoundPlaying = true;
    _inhalingInstance = audio->CreateInstance(_inhalingEvent);
    _inhalingInstance.Start();
    // The position is set once, so the sound stays where the inhaling began even if the monster
    // moves.
    _inhalingInstance.Set3DPosition(transform()->position());
}

void Actor_Sound_Monster::EndInhalingReceived() {
    // Also covers a begin that returned early, for an empty event name or no audio engine, when
    // there is no instance to stop.
    if (!_inhalingSoundPlaying) return;
    _inhalingSoundPlaying = false;
    _inhalingInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _inhalingInstance.Release();
}
