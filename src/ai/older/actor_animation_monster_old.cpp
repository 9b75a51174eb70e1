/*
 * Feeds the old monster's animator from two sides: movement and turn values are polled from the
 * path follower on each update, while states, the cupcake, doors and vents arrive as events. State
 * changes only set a target rig weight, and the update then moves the current weight toward it.
 * All rig work depends on updateRig().
 */
#include "ai/older/actor_animation_monster_old.h"

#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/monster_phase_data.h"
#include "common/utility/extension_functions.h"
#include "common/utility/extra_math.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Actor_Animation_MonsterOld);

using Orvak::Common::Utility::ExtraMath;

void Actor_Animation_MonsterOld::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_rig", _rig);
    a("_rigWeightSpeed", _rigWeightSpeed);
    a("_updateRigWeight", _updateRigWeight);
}

void Actor_Animation_MonsterOld::AssignActorReferences(Actor* newActor) {
    // Must come first: it fills _pathfinding, which the door subscription below reads.
    Actor_Animation::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    if (auto* ai = _ai.get()) {
        ai->stateChangedEvent.AddListener(this, &Actor_Animation_MonsterOld::StateChangeReceived);
        ai->cupcakeReachedEvent.AddListener(this, &Actor_Animation_MonsterOld::CupcakeReachedReceived);
        ai->ventEscapeEvent.AddListener(this, &Actor_Animation_MonsterOld::VentEscapeReceived);
    }
    if (auto* p = _pathfinding.get())
        p->passThroughDoorEvent.AddListener(this, &Actor_Animation_MonsterOld::PassThroughDoorReceived);
}

void Actor_Animation_MonsterOld::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
    if (!_ai)
        engine::Log::Warning(
            "Actor_Animation_MonsterOld \"{}\": no Actor_MonsterAIOld beside it; it follows no states",
            gameObject()->name());
    if (updateRig()) _targetRigWeight = 0.0f;
}

void Actor_Animation_MonsterOld::UpdateBehaviour() {
    UpdateMoveSpeed();
    UpdateTurnSpeed();
    if (updateRig()) UpdateRigWeight();
}

// The animator gets a switch, not a speed: 1 above the phase's patrol speed, 0 at or below it.
// With a patrol speed of 2, moving at 2 gives 0 and at 3.5 gives 1. Without a follower or phase
// data the last value stays.
void Actor_Animation_MonsterOld::UpdateMoveSpeed() {
    auto* p = _pathfinding.get();
    auto* data = _ai ? _ai->currentMonsterPhaseData() : nullptr;
    if (!p || !data) return;
    _moveSpeed = p->moveSpeed() > data->patrolMoveSpeed ? 1.0f : 0.0f;
    if (auto* a = _animator.get()) a->SetFloat("MoveSpeed", _moveSpeed);
}

void Actor_Animation_MonsterOld::UpdateTurnSpeed() {
    auto* p = _pathfinding.get();
    if (!p) return;
    const float r = p->currentRotationSpeed;
    // 0.5 means no turn, with positive rotation above it and negative below: 30 maps to about
    // 0.755 and -30 to about 0.245. Starting at 0.51 and 0.49 keeps even a slow turn apart from
    // standing straight.
    _turnSpeed = r > 0.0f   ? ExtraMath::Map(r, 0, 60, 0.51f, 1)
                 : r < 0.0f ? ExtraMath::Map(r, 0, -60, 0.49f, 0)
                            : 0.5f;
    if (auto* a = _animator.get()) a->SetFloat("TurnSpeed", _turnSpeed);
}

// _rigWeightSpeed is weight per second: at 2, a change from 0 to 1 takes half a second.
void Actor_Animation_MonsterOld::UpdateRigWeight() {
    _currentRigWeight = engine::Mathf::MoveTowards(_currentRigWeight, _targetRigWeight,
                                                   engine::Time::deltaTime() * _rigWeightSpeed);
    Orvak::Common::Utility::ExtensionFunctions::SetLayerWeight(_rig.get(), "Rig", _currentRigWeight);
}

// The rig target is set even without an animator. Catching alone lowers it to 0; every other state
// raises it to 1. States outside the two named groups leave the animator's flags as they were.
void Actor_Animation_MonsterOld::StateChangeReceived(Actor_AI_Base::ActorState state) {
    using State = Actor_AI_Base::ActorState;
    auto* a = _animator.get();
    if (state == State::Approaching || state == State::Eating || state == State::Scanning) {
        if (a) {
            a->SetBool("Idling", false);
            a->SetBool("Moving", true);
        }
        if (updateRig()) _targetRigWeight = 1.0f;
    } else if (state == State::Catching) {
        if (a) {
            a->SetBool("Moving", false);
            a->SetTrigger("Eating");
        }
        if (updateRig()) _targetRigWeight = 0.0f;
    } else if (updateRig()) {
        _targetRigWeight = 1.0f;
    }
}

// The idle pose lasts until Approaching, Eating or Scanning sets "Moving" again and clears
// "Idling".
void Actor_Animation_MonsterOld::CupcakeReachedReceived() {
    if (auto* a = _animator.get()) {
        a->SetBool("Moving", false);
        a->SetBool("Idling", true);
    }
}

void Actor_Animation_MonsterOld::PassThroughDoorReceived() {
    if (auto* a = _animator.get()) a->SetTrigger("Doorway");
}

// The event passes a position, which the trigger does not need.
void Actor_Animation_MonsterOld::VentEscapeReceived(glm::vec3) {
    if (auto* a = _animator.get()) a->SetTrigger("Escape");
}
