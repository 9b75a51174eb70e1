/*
 * Runs a monster's appearance, vent escape and hiding as coroutines, and swaps the phase visual
 * whose behaviours are merged into the actor. Spawn, hide and vent events start these routines,
 * which share one handle; a separate handle drives the knockback volume. Collected family members
 * queue a phase increase, which waits until the next spawn raises changeMonsterPhaseEvent. That
 * spawn then loads the visual given by the AI's current phase data, while hiding and escaping
 * unload it. Whenever the behaviours change, the actor's references have to be assigned again.
 */
#include "ai/older/actor_transformation.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_store_family.h"
#include "actors/player/actor_teleport.h"
#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/monster_phase.h"
#include "ai/older/monster_phase_data.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/physics.h"
#include "systems/difficulty/difficulty.h"

ENGINE_REGISTER_TYPE(Actor_Transformation);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

void Actor_Transformation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_popoutDuration", _popoutDuration);
    a("_transformEffects", _transformEffects);
    a("_monsterMesh", _monsterMesh);
    a("_knockbackCollider", _knockbackCollider);
    a("_knockbackDuration", _knockbackDuration);
    a("_transformAnimationHeight", _transformAnimationHeight);
    a("_scaleAnimationCurve", _scaleAnimationCurve);
    a("_motionAnimationCurve", _motionAnimationCurve);
    a("gameEventTriggers", gameEventTriggers);
    a("_scareTriggers", _scareTriggers);
}

void Actor_Transformation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    _teleport = GetBehaviour<Actor_Teleport>();
    MonsterSpawning::monsterSpawnEvent().AddListener(this, &Actor_Transformation::SpawnReceived);
    MonsterSpawning::monsterHideEvent().AddListener(this, &Actor_Transformation::HideReceived);
    // Without a database or its event, this class checks the phase only in InitializeBehaviour.
    if (auto* db = GameEventDatabase::instance(); db && db->collectFamilyEvent)
        GameEventManager::AddListener(db->collectFamilyEvent.get(), this,
                                      &Actor_Transformation::CollectFamilyReceived);
    if (auto* ai = _ai.get())
        ai->ventEscapeEvent.AddListener(this, &Actor_Transformation::VentEscapeReceived);
}

void Actor_Transformation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (_popoutDuration < 0.0f)
        engine::Log::Warning("Actor_Transformation \"{}\": _popoutDuration is {}, counted as 0",
                             gameObject()->name(), _popoutDuration);
    SetVisualScale(0.0f);
    // Needs _ai, so AssignActorReferences has to come first; with no AI the check returns early.
    CheckForMonsterPhase();
    if (auto* k = _knockbackCollider.get()) {
        // The authored scale has to be read before it is zeroed, since KnockbackRoutine restores
        // it.
        _knockbackScale = k->transform()->localScale();
        k->transform()->setLocalScale(glm::vec3(0.0f));
        k->SetActive(false);
    }
}

// Gives the share of a 0 to 1 progress covered this frame: 0.02 s out of 0.5 s gives 0.04. A
// duration not above 0 gives the whole 1, which also avoids a division by zero.
float Actor_Transformation::Step(float duration) {
    return duration > 0.0f ? engine::Time::deltaTime() / duration : 1.0f;
}

// The actor's transform carries the position, while SetVisualScale scales this object's own
// transform; with no actor assigned both are the same one.
engine::Transform* Actor_Transformation::actorTransform() const {
    return actor ? actor->transform() : transform();
}

void Actor_Transformation::SetVisualScale(float s) {
    transform()->setLocalScale(glm::vec3(s));
}

// Draws the current progress first and advances it afterwards, so progress 1 is not drawn here and
// a caller that needs the exact end pose sets it itself. At progress 0.5 the body is halfway
// between the two points, lifted by the motion curve's value times _transformAnimationHeight.
void Actor_Transformation::AnimateStep(engine::Transform* body, const glm::vec3& from, const glm::vec3& to) {
    const float t = _animationTimer;
    body->setPosition(glm::mix(from, to, t) +
                      glm::vec3(0.0f, _motionAnimationCurve.Evaluate(t) * _transformAnimationHeight, 0.0f));
    SetVisualScale(glm::mix(0.0f, 1.0f, _scaleAnimationCurve.Evaluate(t)));
    _animationTimer = engine::Mathf::MoveTowards(_animationTimer, 1.0f, Step(_popoutDuration));
}

void Actor_Transformation::SpawnReceived(MonsterSpawning::SpawnType type) {
    // A spawn is dropped while a spawn, hide or escape is still running, whereas hiding and vent
    // escape cut the running routine short.
    if (_transformationRoutine.running()) return;
    _isAutoSpawn = type != MonsterSpawning::SpawnType::Object;
    _transformationRoutine = StartCoroutine(Spawning());
}

void Actor_Transformation::HideReceived() {
    StopTransformationRoutine();
    _transformationRoutine = StartCoroutine(Hiding());
}

void Actor_Transformation::VentEscapeReceived(glm::vec3 position) {
    StopTransformationRoutine();
    // Kept in a member because Escaping reads it on later frames.
    _ventPosition = position;
    _transformationRoutine = StartCoroutine(Escaping());
}

void Actor_Transformation::CollectFamilyReceived(const GameEventInfo&) {
    CheckForMonsterPhase();
}

int Actor_Transformation::GetPhaseIndex(DifficultyModeData::Phases phase) {
    switch (phase) {
        case DifficultyModeData::Phases::Base:
            return 0;
        case DifficultyModeData::Phases::Medium:
            return 1;
        case DifficultyModeData::Phases::Large:
            return 2;
        case DifficultyModeData::Phases::Furious:
            return 3;
    }
    // Reached by a value not listed above, which counts as the lowest phase.
    return 0;
}

void Actor_Transformation::CheckForMonsterPhase() {
    auto* ai = _ai.get();
    auto* mode = Difficulty::currentMode();
    if (!ai || !mode || mode->transformationTiers.empty()) return;
    Actor* player = Actor_Player::player.get();
    auto* store = player ? player->GetBehaviour<Actor_StoreFamily>() : nullptr;
    const size_t n = store ? store->collectedFamilyMembers.size() : 0;
    const auto& tiers = mode->transformationTiers;
    // The count indexes the tiers directly, so none collected uses the first. With 4 tiers, 3
    // members read the last one, and 4 or more log the warning and read that same one.
    if (n >= tiers.size())
        engine::Log::Warning(
            "Actor_Transformation \"{}\": {} family members collected, past the {} tiers of \"{}\"; "
            "the last tier is used",
            gameObject()->name(), n, tiers.size(), mode->path());
    const int target = GetPhaseIndex(tiers[std::min(n, tiers.size() - 1)]);
    // The buffer holds the steps still to be applied on top of the AI's index, and it is replaced,
    // not added to. At index 0 a target of 2 stores 2; a repeat with the same target changes
    // nothing, and a target of 3 then stores 3. A lower target is ignored, so the phase is not
    // reduced here.
    if (ai->monsterPhaseIndex + _transformationIncrementBuffer < target) {
        _transformationQueued = true;
        _transformationIncrementBuffer = target - ai->monsterPhaseIndex;
    }
}

engine::Routine Actor_Transformation::Spawning() {
    // The old visual has to go first, while currentMonsterPhase still refers to it; loading the
    // new one overwrites that reference.
    UnloadTransformation();
    if (_knockbackCollider) StartKnockbackRoutine();
    SpawnTransformEffects();
    _animationTimer = _popoutDuration;
    engine::Transform* body = actorTransform();
    if (_isAutoSpawn) {
        SetVisualScale(1.0f);
    } else {
        const glm::vec3 start = body->position();
        glm::vec3 landing = start;
        if (Actor* player = Actor_Player::player.get()) {
            glm::vec3 toPlayer = player->transform()->position() - start;
            // The length check keeps a zero vector out of normalize, which would return NaN.
            if (glm::length(toPlayer) > 1e-6f) landing = start + glm::normalize(toPlayer) * 0.5f;
        }
        engine::RaycastHit hit;
        // The ray reaches 3 units down; on a miss the landing point keeps its height.
        if (engine::Physics::Raycast(landing, glm::vec3(0.0f, -1.0f, 0.0f), hit, 3.0f,
                                     engine::Layers::GetMask({"Ground"})))
            landing = hit.point;
        while (_animationTimer < 1.0f) {
            AnimateStep(body, start, landing);
            co_await engine::WaitNextFrame{};
        }
        SetVisualScale(glm::mix(0.0f, 1.0f, _scaleAnimationCurve.Evaluate(1.0f)));
        const glm::vec3 forward = body->forward();
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        glm::vec3 ground = landing;
        // Without an AI the plain landing point is used, and without a teleport the body is placed
        // there directly.
        if (auto* ai = _ai.get()) ground = ai->GetNearestNavMeshPoint(landing, 1.5f);
        if (auto* teleport = _teleport.get())
            teleport->Teleport(ground, yaw, false);
        else
            body->setPosition(ground);
    }
    auto* ai = _ai.get();
    if (ai && _transformationQueued) {
        // Raised before the phase data is read below, so a listener that changes the AI's phase
        // also decides which prefab is loaded. The argument is the absolute index: a buffer of 2
        // on index 1 gives 3.
        changeMonsterPhaseEvent.Invoke(_transformationIncrementBuffer + ai->monsterPhaseIndex);
        _transformationIncrementBuffer = 0;
    }
    if (auto* data = ai ? ai->currentMonsterPhaseData() : nullptr)
        TransformMonster(data->transformationPrefab.get());
    // An automatic spawn skips both the scare triggers and the roar.
    if (!_isAutoSpawn) {
        if (!_scareTriggers.empty()) GameEventManager::Execute(_scareTriggers);
        roarEvent.Invoke();
    }
    // SpawnReceived tests this handle, so Spawning, Escaping and Hiding each empty it on
    // finishing.
    _transformationRoutine = engine::Coroutine();
}

void Actor_Transformation::StartKnockbackRoutine() {
    StopKnockbackRoutine();
    _knockbackRoutine = StartCoroutine(KnockbackRoutine());
}

void Actor_Transformation::StopKnockbackRoutine() {
    if (_knockbackRoutine) StopCoroutine(_knockbackRoutine);
    _knockbackRoutine = engine::Coroutine();
}

void Actor_Transformation::StopTransformationRoutine() {
    if (_transformationRoutine) StopCoroutine(_transformationRoutine);
    _transformationRoutine = engine::Coroutine();
}

// Switches the volume on for _knockbackDuration seconds at the scale saved by InitializeBehaviour.
// A duration of 0.5 at 0.1 s a frame keeps it on for about five frames; with a duration of 0 the
// loop is skipped and it goes off at once. While frame time is 0 the timer stands still and the
// volume stays on.
engine::Routine Actor_Transformation::KnockbackRoutine() {
    auto* volume = _knockbackCollider.get();
    if (!volume) co_return;
    volume->transform()->setLocalScale(glm::vec3(0.0f));
    volume->SetActive(true);
    float timer = _knockbackDuration;
    while (timer > 0.0f) {
        co_await engine::WaitNextFrame{};
        // The object may have been destroyed during the wait, so the reference is tested before
        // the raw pointer is used again.
        if (!_knockbackCollider) co_return;
        // The volume reaches its full scale on the first frame (a step of duration over frame
        // time would be infinite when paused).
        volume->transform()->setLocalScale(_knockbackScale);
        timer = engine::Mathf::MoveTowards(timer, 0.0f, engine::Time::deltaTime());
    }
    volume->SetActive(false);
    volume->transform()->setLocalScale(glm::vec3(0.0f));
    _knockbackRoutine = engine::Coroutine();
}

engine::Routine Actor_Transformation::Escaping() {
    auto* ai = _ai.get();
    auto* data = ai ? ai->currentMonsterPhaseData() : nullptr;
    _animationTimer = data ? data->escapeDuration : 1.0f;
    engine::Transform* body = actorTransform();
    const glm::vec3 start = body->position();
    while (_animationTimer < 1.0f) {
        AnimateStep(body, start, _ventPosition);
        co_await engine::WaitNextFrame{};
    }
    // The effects appear at the body's current place as the visual goes; unlike Hiding, this
    // routine leaves the actor active.
    SpawnTransformEffects();
    UnloadTransformation();
    _transformationRoutine = engine::Coroutine();
}

engine::Routine Actor_Transformation::Hiding() {
    co_await engine::WaitNextFrame{};
    UnloadTransformation();
    engine::Transform* body = actorTransform();
    // With no hiding position the monster stays where it is but is still deactivated below.
    if (auto* hiding = _ai ? _ai->hidingPosition() : nullptr) {
        const glm::vec3 forward = body->forward();
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        if (auto* teleport = _teleport.get())
            teleport->Teleport(hiding->position, yaw, false);
        else
            body->setPosition(hiding->position);
    }
    // Cleared before the actor is deactivated, so the handle is already empty when the next spawn
    // event checks it.
    _transformationRoutine = engine::Coroutine();
    if (actor) actor->gameObject()->SetActive(false);
}

void Actor_Transformation::TransformMonster(engine::Template* phaseTemplate) {
    if (!phaseTemplate) return;
    auto made = engine::Engine::Current().scenes().Instantiate(phaseTemplate->path(), transform());
    if (!made) {
        engine::Log::Error("Actor_Transformation \"{}\": {}", gameObject()->name(), made.error());
        return;
    }
    auto* phase = (*made)->GetComponent<MonsterPhase>();
    if (!phase) {
        engine::Log::Error("Actor_Transformation \"{}\": phase visual \"{}\" has no MonsterPhase; destroyed",
                           gameObject()->name(), phaseTemplate->path());
        // UnloadTransformation reaches a visual only through currentMonsterPhase, so this instance
        // would otherwise stay in the scene.
        engine::Object::Destroy(*made);
        return;
    }
    LoadTransformation(phase);
}

void Actor_Transformation::LoadTransformation(MonsterPhase* phase) {
    // Set even when there is no actor, so that UnloadTransformation can still destroy the visual.
    currentMonsterPhase = phase;
    Actor* a = actor.get();
    if (!a || !phase) return;
    std::vector<ActorBehaviour*> list;
    for (auto& b : phase->behaviours)
        if (auto* p = b.get()) list.push_back(p);
    // The order matters: the behaviours join the actor, listeners then hear of the phase, and the
    // last two calls let old and new behaviours find each other through GetBehaviour.
    a->AddBehaviours(list);
    transformationEvent.Invoke(phase);
    a->RefreshDictionary();
    a->AssignActorReferences();
}

void Actor_Transformation::UnloadTransformation() {
    auto* phase = currentMonsterPhase.get();
    if (!phase) return;
    std::vector<ActorBehaviour*> list;
    for (auto& b : phase->behaviours)
        if (auto* p = b.get()) list.push_back(p);
    Actor* a = actor.get();
    // Taken off the actor before their objects are destroyed, so that it does not keep behaviours
    // that are going away.
    if (a) a->RemoveBehaviours(list);
    // Behaviours on the phase's own object go with it; those on other objects need a destroy of
    // their own.
    for (auto* b : list)
        if (b->gameObject() != phase->gameObject()) engine::Object::Destroy(b->gameObject());
    engine::Object::Destroy(phase->gameObject());
    // Makes a further unload return early, as at the start of a spawn that follows Hiding.
    currentMonsterPhase = nullptr;
    if (a) {
        a->RefreshDictionary();
        a->AssignActorReferences();
    }
}

void Actor_Transformation::SpawnTransformEffects() {
    auto* tpl = _transformEffects.get();
    if (!tpl) return;
    auto* fx = engine::Engine::Current().scenes().Instantiate(tpl->path(), actorTransform()->position(),
                                                              engine::Quat::Identity());
    if (fx) engine::Object::Destroy(fx, 2.25f);
}
