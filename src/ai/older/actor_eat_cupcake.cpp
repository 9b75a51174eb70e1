/*
 * Picks one cupcake to track and, when the brain reports that it has arrived, pulls it into the
 * mouth and destroys it. The brain reads inRangeOfCupcake in its sensor checks, walks over and
 * raises cupcakeReachedEvent, which starts InhaleCupcakeRoutine. trackedCupcake links the two
 * sides: while it is set no search runs, and clearing it lets UpdateBehaviour look for the next
 * one.
 */
#include "ai/older/actor_eat_cupcake.h"

#include <glm/geometric.hpp>

#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/monster_phase_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "world/interactables/cupcakes.h"
#include "world/interactables/interactable_cupcake.h"

ENGINE_REGISTER_TYPE(Actor_EatCupcake);

void Actor_EatCupcake::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_mouth", _mouth);
    a("_inhaleTime", _inhaleTime);
    a("_inhaleCurve", _inhaleCurve);
    a("_cupcakeShrinkCurve", _cupcakeShrinkCurve);
    a("_inhaleEffects", _inhaleEffects);
    a("_consumeEffects", _consumeEffects);
    a("baseCupcakeDetectionRange", baseCupcakeDetectionRange);
}

void Actor_EatCupcake::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    if (auto* ai = _ai.get())
        ai->cupcakeReachedEvent.AddListener(this, &Actor_EatCupcake::CupcakeReachedReceived);
}

void Actor_EatCupcake::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
    if (auto* fx = _inhaleEffects.get()) fx->SetActive(false);
    if (_inhaleTime < 0.0f)
        engine::Log::Warning("Actor_EatCupcake \"{}\": _inhaleTime is {}, counted as 0", gameObject()->name(),
                             _inhaleTime);
}

bool Actor_EatCupcake::inRangeOfCupcake() const {
    // Tells only whether a cupcake is tracked; the distance was tested once, when it was chosen.
    return static_cast<bool>(trackedCupcake);
}

void Actor_EatCupcake::UpdateBehaviour() {
    if (!trackedCupcake) FindClosestCupcake();
}

void Actor_EatCupcake::FindClosestCupcake() {
    auto* ai = _ai.get();
    auto* data = ai ? ai->currentMonsterPhaseData() : nullptr;
    if (!data) {
        if (!ai && !_loggedNoBrain)
            engine::Log::Warning(
                "Actor_EatCupcake \"{}\": no Actor_MonsterAIOld beside it; it tracks no cupcake",
                gameObject()->name());
        _loggedNoBrain = true;
        return;
    }
    const glm::vec3 here = transform()->position();
    Interactable_Cupcake* closest = nullptr;
    float best = 0.0f;
    for (auto* cupcake : Cupcakes::cupcakesInWorld()) {
        const float d = glm::distance(cupcake->transform()->position(), here);
        // A cupcake exactly on the radius still counts, and of two equally near ones the first in
        // the list wins.
        if (d > data->cupcakeDetectionRadius) continue;
        if (!closest || d < best) {
            closest = cupcake;
            best = d;
        }
    }
    if (closest) trackedCupcake = closest;
}

void Actor_EatCupcake::CupcakeReachedReceived() {
    // A second arrival during an inhale is ignored, so two routines do not pull at cupcakes
    // together.
    if (_cupcakeRoutine.running()) return;
    _cupcakeRoutine = StartCoroutine(InhaleCupcakeRoutine(trackedCupcake));
}

glm::vec3 Actor_EatCupcake::MouthPosition() const {
    return _mouth ? _mouth->position() : transform()->position();
}

engine::Routine Actor_EatCupcake::InhaleCupcakeRoutine(engine::Ref<Interactable_Cupcake> cupcake) {
    // The start values are fixed here while the mouth is read anew each frame, so the cupcake's
    // path follows a moving mouth.
    const glm::vec3 startPosition = cupcake ? cupcake->transform()->position() : glm::vec3(0.0f);
    const glm::vec3 startScale = cupcake ? cupcake->transform()->localScale() : glm::vec3(1.0f);
    beginInhalingEvent.Invoke();
    if (auto* fx = _inhaleEffects.get()) fx->SetActive(true);
    float t = 0.0f;
    while (t < 1.0f) {
        auto* c = cupcake.get();
        // The cupcake can be destroyed during any frame's wait, so the pointer is fetched again on
        // each pass.
        if (!c) {
            StopCupcakeRoutine();
            break;
        }
        // t goes from 0 towards 1.1: with _inhaleTime 2 and a frame of 0.02 s the step is 0.01,
        // about 100 frames until t reaches 1. A time of zero or less steps 1.1 at once and
        // finishes in a single pass. The curves can therefore be evaluated slightly past 1.
        const float step = _inhaleTime > 0.0f ? engine::Time::deltaTime() / _inhaleTime : 1.1f;
        t = engine::Mathf::MoveTowards(t, 1.1f, step);
        c->transform()->setPosition(glm::mix(startPosition, MouthPosition(), _inhaleCurve.Evaluate(t)));
        c->transform()->setLocalScale(glm::mix(startScale, glm::vec3(0.0f), _cupcakeShrinkCurve.Evaluate(t)));
        co_await engine::WaitNextFrame{};
    }
    endInhalingEvent.Invoke();
    if (auto* fx = _inhaleEffects.get()) fx->SetActive(false);
    if (auto* c = cupcake.get()) {
        if (auto* tpl = _consumeEffects.get()) {
            auto* fx = engine::Engine::Current().scenes().Instantiate(tpl->path(), c->transform()->position(),
                                                                      engine::Quat::Identity());
            if (fx) engine::Object::Destroy(fx, 3.0f);
        }
        // Cleared before cupcakeConsumedEvent, so its handlers already find nothing tracked.
        trackedCupcake = nullptr;
        engine::Object::Destroy(c);
        cupcakeConsumedEvent.Invoke();
    }
    StopCupcakeRoutine();
}

void Actor_EatCupcake::StopCupcakeRoutine() {
    if (_cupcakeRoutine) StopCoroutine(_cupcakeRoutine);
    _cupcakeRoutine = engine::Coroutine();
    endInhalingEvent.Invoke();
    if (auto* fx = _inhaleEffects.get()) fx->SetActive(false);
    trackedCupcake = nullptr;
}
