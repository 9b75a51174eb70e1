/*
 * Turns the brain's state and phase events into animator input. InitializeBehaviour builds the
 * models and AssignActorReferences subscribes the handlers. From then on a phase event picks the
 * current animator, a state event fires one-shot triggers on it, and UpdateBehaviour feeds it
 * smoothed MoveSpeed and LookDir values. Triggers and updates both go through currentAnimator_ and
 * test it for null, so the class stays quiet when no model was built.
 */
#include "ai/monster/actor_monster_animation.h"

#include <cmath>

#include "actors/framework/actor_player.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "systems/customization/customization.h"
#include "systems/customization/quarb_skin_item_data.h"

ENGINE_REGISTER_TYPE(Actor_MonsterAnimation);

using MS = Actor_MonsterAI::MonsterState;
using Sub = GameState::GameplaySubstate;

namespace {
constexpr float kSmoothing = 0.1f;
constexpr float kLookFrequency = 1.5f;
}  // namespace

void Actor_MonsterAnimation::PhaseData::Serialize(engine::Archive& a) {
    a("monsterPhase", monsterPhase);
    a("localPosition", localPosition);
    a("localRotation", localRotation);
    a("localScale", localScale);
}

// This is a target, not the value shown: UpdateBehaviour eases towards it, so going from patrol to
// charge blends from 0.5 to 1. States not listed aim for 0.
float Actor_MonsterAnimation::MoveSpeedTarget(MS state) {
    switch (state) {
        case MS::PatrollingToPoint:
        case MS::LookingAround:
            return 0.5f;
        case MS::Charging:
        case MS::GoingForCupcake:
            return 1.0f;
        default:
            return 0.0f;
    }
}

void Actor_MonsterAnimation::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _monster = GetBehaviour<Actor_Monster>();
    _monsterAI = GetBehaviour<Actor_MonsterAI>();
    if (_monsterAI) {
        _monsterAI->changeStateEvent.AddListener(this, &Actor_MonsterAnimation::ChangeStateReceived);
        _monsterAI->enterDoorwayEvent.AddListener(this, &Actor_MonsterAnimation::EnterDoorwayReceived);
    }
    if (_monster)
        _monster->changeMonsterPhaseEvent.AddListener(this,
                                                      &Actor_MonsterAnimation::ChangeMonsterPhaseReceived);
    // The caught event is subscribed here only if the player already exists when this runs.
    if (Actor* p = Actor_Player::player.get())
        if (auto* caught = p->GetBehaviour<Actor_Caught>())
            caught->playerCaughtEndEvent.AddListener(this, &Actor_MonsterAnimation::PlayerCaughtEndReceived);
}

void Actor_MonsterAnimation::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    BuildModels();
}

void Actor_MonsterAnimation::BuildModels() {
    _phaseAnimators.clear();
    if (!engine::Engine::HasCurrent()) return;
    auto& eng = engine::Engine::Current();
    auto* skin = dynamic_cast<QuarbSkinItemData*>(Customization::currentQuarbSkin());
    if (!skin || skin->phasePrefabs.empty()) {
        engine::Log::Warning(
            "Actor_MonsterAnimation: the monster skin {} has no phase models; the default skin's are used",
            skin ? skin->id : std::string("(none)"));
        // The default skin is looked up by its asset path; if that fails too, no models are built
        // and currentAnimator_ stays as it was.
        skin = eng.assets().Find<QuarbSkinItemData>(kDefaultSkin);
    }
    if (!skin) return;
    if (skin->phasePrefabs.size() < _phases.size())
        engine::Log::Warning(
            "Actor_MonsterAnimation: the skin {} has {} phase models for {} phases; the rest are not built",
            skin->id, skin->phasePrefabs.size(), _phases.size());
    // Phases and prefabs are matched by index, so the order of _phases must follow the order of
    // the skin's list. A missing template or a failed instance skips its own phase without
    // shifting the later ones.
    for (size_t i = 0; i < _phases.size() && i < skin->phasePrefabs.size(); ++i) {
        engine::Template* t = skin->phasePrefabs[i].get();
        if (!t) continue;
        auto made = eng.scenes().Instantiate(t->path(), _skinParent.get());
        if (!made) {
            engine::Log::Error("Actor_MonsterAnimation: {}", made.error());
            continue;
        }
        engine::Transform* mt = (*made)->transform();
        mt->setLocalPosition(_phases[i].localPosition);
        mt->setLocalRotation(engine::Quat::Euler(_phases[i].localRotation.x, _phases[i].localRotation.y,
                                                 _phases[i].localRotation.z));
        mt->setLocalScale(_phases[i].localScale);
        // The animator may be missing on a model, so code that uses the pair has to test it.
        _phaseAnimators.push_back({_phases[i].monsterPhase, (*made)->GetComponent<engine::Animator>()});
        // Only the first model shows until a phase is announced.
        (*made)->SetActive(i == 0);
    }
    currentAnimator_ = _phaseAnimators.empty() ? nullptr : _phaseAnimators.front().animator.get();
}

// Shows the model whose pair holds this phase and hides the others, going through their animators.
// If no pair matches, currentAnimator_ keeps its previous value.
void Actor_MonsterAnimation::ChangeMonsterPhaseReceived(MonsterPhaseData2* phase) {
    for (auto& pair : _phaseAnimators) {
        const bool current = pair.monsterPhase.get() == phase;
        if (current) currentAnimator_ = pair.animator;
        if (auto* a = pair.animator.get()) a->gameObject()->SetActive(current);
    }
}

void Actor_MonsterAnimation::Trigger(const char* name) {
    if (auto* a = currentAnimator_.get()) a->SetTrigger(name);
}

// Fires once per state change. Walking and charging need no trigger, as MoveSpeed drives them from
// UpdateBehaviour.
void Actor_MonsterAnimation::ChangeStateReceived(MS state) {
    switch (state) {
        case MS::Hidden:
            Trigger("Reset");
            break;
        case MS::LookingAround:
            Trigger("LookAround");
            break;
        case MS::SawPlayer:
            Trigger("Scream");
            break;
        case MS::EatingPlayer:
            Trigger("EatPlayer");
            break;
        case MS::EatingCupcake:
            Trigger("EatCupcake");
            break;
        case MS::EnteringVent:
            Trigger("EnterVent");
            break;
        case MS::SpawningFromObject:
            StartCoroutine(SpawnTrigger());
            break;
        default:
            break;
    }
}

// The wait runs as a coroutine, so the trigger reaches whichever animator is current 0.25 seconds
// later, not the one current when the state changed.
engine::Routine Actor_MonsterAnimation::SpawnTrigger() {
    co_await engine::WaitForSeconds{kSpawnTriggerDelay};
    Trigger("SpawnFromObject");
}

void Actor_MonsterAnimation::PlayerCaughtEndReceived() {
    Trigger("Reset");
}

void Actor_MonsterAnimation::UpdateBehaviour() {
    engine::Animator* a = currentAnimator_.get();
    if (!a || !_monsterAI) return;
    const Sub sub = GameState::gameplaySubstate;
    // Outside these gameplay substates, or while the monster is hidden, the animator's speed is
    // set to 0 and its pose freezes.
    const bool runs = GameState::gameState == GameState::State::Gameplay &&
                      (sub == Sub::FreeRoam || sub == Sub::UINoPause || sub == Sub::Cinematic) &&
                      _monsterAI->currentState() != MS::Hidden;
    a->setSpeed(runs ? 1.0f : 0.0f);
    // Returning here also holds the smoothed values, so they go on from where they stopped instead
    // of jumping.
    if (!runs) return;
    const float dt = engine::Time::deltaTime();
    // SmoothDamp keeps its velocity in the field passed to it, so that field must last between
    // frames and serve this one value alone.
    _moveSpeed = engine::Mathf::SmoothDamp(_moveSpeed, MoveSpeedTarget(_monsterAI->currentState()),
                                           _moveSpeedVelocity, kSmoothing, dt);
    a->SetFloat("MoveSpeed", _moveSpeed);
    // The sine swings the look from -1 to 1 and back at 1.5 radians per second, one full sweep in
    // about 4.2 seconds.
    _lookDir = engine::Mathf::SmoothDamp(_lookDir, std::sin(kLookFrequency * engine::Time::time()),
                                         _lookDirVelocity, kSmoothing, dt);
    a->SetFloat("LookDir", _lookDir);
}

void Actor_MonsterAnimation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_skinParent", _skinParent);
    a("_phases", _phases);
}
