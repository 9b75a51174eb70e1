/*
 * Animates an actor leaping out toward the player while its slime mesh grows, driven by
 * coroutines. InitializeBehaviour starts the leap straight away, and state changes from the AI
 * restart it or start the hiding routine. Both routines share one coroutine handle, and the
 * running one is stopped before another begins, so two never move the body or switch the meshes at
 * once. References have to be assigned before initialization for the leap to use the AI's
 * navigation mesh and the teleport.
 */
#include "ai/older/actor_slime_transformation.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_teleport.h"
#include "ai/older/actor_ai_family.h"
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

ENGINE_REGISTER_TYPE(Actor_SlimeTransformation);

void Actor_SlimeTransformation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_transformEffects", _transformEffects);
    a("_startMesh", _startMesh);
    a("_slimeMesh", _slimeMesh);
    a("_transformDuration", _transformDuration);
    a("_transformAnimationHeight", _transformAnimationHeight);
    a("_scaleAnimationCurve", _scaleAnimationCurve);
    a("_motionAnimationCurve", _motionAnimationCurve);
    a("_scareTriggers", _scareTriggers);
}

// Falls back to this object's own transform while no actor is assigned.
engine::Transform* Actor_SlimeTransformation::body() const {
    return actor ? actor->transform() : transform();
}

void Actor_SlimeTransformation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_AI_Family>();
    if (auto* ai = _ai.get())
        ai->stateChangedEvent.AddListener(this, &Actor_SlimeTransformation::OnStateChangeReceived);
    _teleport = GetBehaviour<Actor_Teleport>();
}

void Actor_SlimeTransformation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // A negative duration is only reported; Spawning itself turns a value not above 0 into one
    // full step.
    if (_transformDuration < 0.0f)
        engine::Log::Warning("Actor_SlimeTransformation \"{}\": _transformDuration is {}, counted as 0",
                             gameObject()->name(), _transformDuration);
    if (auto* m = _startMesh.get()) m->SetActive(false);
    if (auto* m = _slimeMesh.get()) m->SetActive(true);
    _startingScale = glm::vec3(0.75f);
    // Zero scale keeps the slime from showing at full size before Spawning sets its first scale.
    if (auto* m = _slimeMesh.get()) m->transform()->setLocalScale(glm::vec3(0.0f));
    StopTransformationRoutine();
    _transformationRoutine = StartCoroutine(Spawning());
}

void Actor_SlimeTransformation::OnStateChangeReceived(Actor_AI_Base::ActorState state) {
    using State = Actor_AI_Base::ActorState;
    // States other than Hiding and Spawning leave a running routine untouched.
    if (state == State::Hiding) {
        StopTransformationRoutine();
        _transformationRoutine = StartCoroutine(Hiding());
    } else if (state == State::Spawning) {
        StopTransformationRoutine();
        _transformationRoutine = StartCoroutine(Spawning());
    }
}

void Actor_SlimeTransformation::StopTransformationRoutine() {
    if (_transformationRoutine) StopCoroutine(_transformationRoutine);
    _transformationRoutine = engine::Coroutine();
}

void Actor_SlimeTransformation::SpawnTransformEffects() {
    auto* tpl = _transformEffects.get();
    if (!tpl) return;
    auto* fx = engine::Engine::Current().scenes().Instantiate(tpl->path(), body()->position(),
                                                              engine::Quat::Identity());
    if (fx) engine::Object::Destroy(fx, 2.25f);
}

engine::Routine Actor_SlimeTransformation::Spawning() {
    engine::Transform* b = body();
    _startingPosition = b->position();
    glm::vec3 ground = _startingPosition;
    if (Actor* player = Actor_Player::player.get()) {
        glm::vec3 toPlayer = player->transform()->position() - _startingPosition;
        // Normalizing a zero vector would give NaN, so a player at the same spot leaves the start
        // point as the target. The direction keeps its height difference, so a player standing
        // higher raises the origin of the ray below.
        if (glm::length(toPlayer) > 1e-6f) ground = _startingPosition + glm::normalize(toPlayer) * 0.67f;
    }
    engine::RaycastHit hit;
    // With no ground within 6 units below, the offset point itself is kept.
    if (engine::Physics::Raycast(ground, glm::vec3(0.0f, -1.0f, 0.0f), hit, 6.0f,
                                 engine::Layers::GetMask({"Ground"})))
        ground = hit.point;
    _landingPosition = ground;
    if (auto* ai = _ai.get()) _landingPosition = ai->GetNearestNavMeshPoint(ground, 2.5f);
    _transformAnimationTimer = 0.0f;
    SpawnTransformEffects();
    if (auto* m = _slimeMesh.get()) m->SetActive(true);
    // Progress runs from 0 to 1: at 0.02 s a frame and a duration of 0.5 s the step is 0.04, about
    // 25 frames. A duration of 0 draws one frame at the start and then ends the loop.
    while (_transformAnimationTimer < 1.0f) {
        const float t = _transformAnimationTimer;
        b->setPosition(glm::mix(_startingPosition, _landingPosition, t) +
                       glm::vec3(0.0f, _motionAnimationCurve.Evaluate(t) * _transformAnimationHeight, 0.0f));
        if (auto* m = _slimeMesh.get())
            m->transform()->setLocalScale(
                glm::mix(glm::vec3(0.0f), _startingScale, _scaleAnimationCurve.Evaluate(t)));
        const float step = _transformDuration > 0.0f ? engine::Time::deltaTime() / _transformDuration : 1.0f;
        _transformAnimationTimer = engine::Mathf::MoveTowards(_transformAnimationTimer, 1.0f, step);
        co_await engine::WaitNextFrame{};
    }
    // The loop last draws a progress below 1, so the exact end position and scale are set here.
    b->setPosition(_landingPosition);
    if (auto* m = _slimeMesh.get())
        m->transform()->setLocalScale(
            glm::mix(glm::vec3(0.0f), _startingScale, _scaleAnimationCurve.Evaluate(1.0f)));
    co_await engine::WaitForSeconds{0.6f};
    if (!_scareTriggers.empty()) Orvak::Common::GameEvents::GameEventManager::Execute(_scareTriggers);
    screamEvent.Invoke();
    if (auto* teleport = _teleport.get()) {
        // Yaw in degrees about the vertical axis: forward (0, 0, 1) gives 0 and (1, 0, 0) gives
        // 90.
        const glm::vec3 f = b->forward();
        teleport->Teleport(ground, glm::degrees(std::atan2(f.x, f.z)), false);
    }
    // The routine empties its own handle, so StopTransformationRoutine does not later stop a
    // coroutine that has finished.
    _transformationRoutine = engine::Coroutine();
}

engine::Routine Actor_SlimeTransformation::Hiding() {
    co_await engine::WaitForSeconds{1.0f};
    SpawnTransformEffects();
    if (auto* m = _slimeMesh.get()) m->SetActive(true);
    if (auto* m = _startMesh.get()) m->SetActive(false);
    _transformationRoutine = engine::Coroutine();
}
