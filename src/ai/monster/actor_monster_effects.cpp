/*
 * Switches the trail, alert, eating and burst effects in answer to state and phase events.
 * ChangeStateReceived handles the one-off effects and then lets TrailForState decide on the trail,
 * while MonsterPhaseChangeReceived looks at the trail again and moves the alert and eating effects
 * to the new phase's points. _isEmitting mirrors the trail renderer's flag and has to change
 * together with it, because ShowTrail and HideTrail return early on it. The alert is timed by a
 * coroutine, so the class needs no update of its own.
 */
#include "ai/monster/actor_monster_effects.h"

#include <glm/gtc/quaternion.hpp>

#include "ai/monster/actor_monster.h"
#include "ai/monster/monster_phase_data2.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Actor_MonsterEffects);

using MS = Actor_MonsterAI::MonsterState;
using Phases = DifficultyModeData::Phases;

namespace {
bool TrailState(MS s) {
    return s == MS::PatrollingToPoint || s == MS::Charging || s == MS::GoingForCupcake ||
           s == MS::MovingToVent;
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Actor_MonsterEffects::PhaseFXPositions::Serialize(engine::Archive& a) {
    a("monsterPhase", monsterPhase);
    a("alertFXPosition", alertFXPosition);
    a("eatingFXPosition", eatingFXPosition);
}

void Actor_MonsterEffects::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _monster = GetBehaviour<Actor_Monster>();
    _monsterAI = GetBehaviour<Actor_MonsterAI>();
    if (_monster)
        _monster->changeMonsterPhaseEvent.AddListener(this,
                                                      &Actor_MonsterEffects::MonsterPhaseChangeReceived);
    if (_monsterAI)
        _monsterAI->changeStateEvent.AddListener(this, &Actor_MonsterEffects::ChangeStateReceived);
}

void Actor_MonsterEffects::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    // The renderer is switched off directly because HideTrail would return at once: _isEmitting
    // starts as false, whatever the renderer's own flag says.
    if (auto* t = _trail.get()) t->emitting = false;
    _isEmitting = false;
    HideEatingEffects();
    UpdateEffectsPositions();
}

const Actor_MonsterEffects::PhaseFXPositions* Actor_MonsterEffects::currentPhaseFXPositions() const {
    MonsterPhaseData2* p = _monster ? _monster->currentMonsterPhase() : nullptr;
    for (const auto& e : phaseFXPositions)
        if (p && e.monsterPhase.get() == p) return &e;
    return nullptr;
}

// Without a current phase this is false, so no trail can start before a phase is set.
bool Actor_MonsterEffects::CurrentMonsterPhaseUsesTrail() const {
    MonsterPhaseData2* p = _monster ? _monster->currentMonsterPhase() : nullptr;
    return p && (p->phase == Phases::Base || p->phase == Phases::Medium);
}

void Actor_MonsterEffects::ShowTrail() {
    if (!CurrentMonsterPhaseUsesTrail() || _isEmitting) return;
    _isEmitting = true;
    if (auto* t = _trail.get()) t->emitting = true;
}

// Unlike ShowTrail this doesn't ask for the phase, so a running trail can still be stopped once
// the phase has changed to one without a trail.
void Actor_MonsterEffects::HideTrail() {
    if (!_isEmitting) return;
    _isEmitting = false;
    if (auto* t = _trail.get()) t->emitting = false;
}

void Actor_MonsterEffects::ShowEatingEffects() {
    Show(_eatingFX.get(), true);
}

void Actor_MonsterEffects::HideEatingEffects() {
    Show(_eatingFX.get(), false);
}

// A second request during a running alert is dropped; it neither restarts nor lengthens the
// effect.
void Actor_MonsterEffects::DisplayAlertEffects() {
    if (_alertFXRoutine.running()) return;
    _alertFXRoutine = StartCoroutine(AlertRoutine());
}

engine::Routine Actor_MonsterEffects::AlertRoutine() {
    Show(_alertFX.get(), true);
    _hasAlerted = true;
    _timer = kAlertLength;
    while (_timer > 0.0f) {
        co_await engine::WaitNextFrame{};
        // The target lies below 0 so that the timer can pass it and end the loop, about one second
        // after the start.
        _timer = engine::Mathf::MoveTowards(_timer, -1.0f, engine::Time::deltaTime());
    }
    Show(_alertFX.get(), false);
    // Dropping the handle leaves StopAlertEffectsRoutine nothing to stop once the alert has ended.
    _alertFXRoutine = engine::Coroutine();
}

// A stopped routine doesn't reach its own last lines, so the effect has to be hidden here.
void Actor_MonsterEffects::StopAlertEffectsRoutine() {
    if (_alertFXRoutine) StopCoroutine(_alertFXRoutine);
    _alertFXRoutine = engine::Coroutine();
    Show(_alertFX.get(), false);
}

// Copies the pose once per call. Without an entry for the current phase the effects stay where
// they are.
void Actor_MonsterEffects::UpdateEffectsPositions() {
    const PhaseFXPositions* e = currentPhaseFXPositions();
    if (!e) return;
    auto place = [](engine::GameObject* fx, engine::Transform* at) {
        if (fx && at) fx->transform()->SetPositionAndRotation(at->position(), at->rotation());
    };
    place(_alertFX.get(), e->alertFXPosition.get());
    place(_eatingFX.get(), e->eatingFXPosition.get());
}

void Actor_MonsterEffects::TrailForState(MS state) {
    if (!CurrentMonsterPhaseUsesTrail()) return;
    if (TrailState(state))
        ShowTrail();
    else
        HideTrail();
}

void Actor_MonsterEffects::ChangeStateReceived(MS state) {
    switch (state) {
        case MS::Hidden:
        case MS::SpawningFromObject:
            // Coming out and vanishing share this burst, placed 0.1 above the monster and
            // destroyed after two seconds.
            if (auto* burst = _slimeTransformPrefab.get(); burst && engine::Engine::HasCurrent())
                if (auto* made = engine::Engine::Current().scenes().Instantiate(
                        burst->path(), transform()->position() + glm::vec3(0.0f, kBurstHeight, 0.0f),
                        glm::quat(1, 0, 0, 0)))
                    engine::Object::Destroy(made, kBurstLife);
            break;
        // These are the two states RunEatingCupcake leaves to: dazed after a finished meal,
        // looking around when the cupcake is gone early.
        case MS::LookingAround:
        case MS::CupcakeDazed:
            HideEatingEffects();
            break;
        case MS::SawPlayer:
            DisplayAlertEffects();
            break;
        case MS::EatingCupcake:
            engine::Log::Info("Show Eating FX");
            ShowEatingEffects();
            break;
        default:
            break;
    }
    TrailForState(state);
}

// The argument is unused: the phase is read back from _monster, which must already hold the new
// one when it raises this event.
void Actor_MonsterEffects::MonsterPhaseChangeReceived(MonsterPhaseData2*) {
    if (_monsterAI && TrailState(_monsterAI->currentState()))
        ShowTrail();
    else
        HideTrail();
    UpdateEffectsPositions();
}

void Actor_MonsterEffects::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_trail", _trail);
    a("_alertFX", _alertFX);
    a("_eatingFX", _eatingFX);
    a("phaseFXPositions", phaseFXPositions);
    a("_slimeTransformPrefab", _slimeTransformPrefab);
}
