/*
 * Translates the family brain's events and the vacuum's progress into animator parameters and a
 * layer weight. State and escape events set flags and triggers as they arrive, while each update
 * first chooses a target weight and then moves the current weight toward it, so a new target takes
 * effect in the same frame.
 */
#include "ai/older/actor_animation_family.h"

#include "ai/family/actor_collect_family.h"
#include "ai/older/actor_ai_family.h"
#include "common/utility/extension_functions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_Animation_Family);

using Orvak::Common::Utility::ExtensionFunctions;

void Actor_Animation_Family::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_animator", _animator);
    a("_vacuumable", _vacuumable);
    a("_vacuumWeightCurve", _vacuumWeightCurve);
    a("_weightChangeDuration", _weightChangeDuration);
}

void Actor_Animation_Family::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_AI_Family>();
    if (auto* ai = _ai.get()) {
        ai->stateChangedEvent.AddListener(this, &Actor_Animation_Family::StateChangeReceived);
        ai->ventEscapeEvent.AddListener(this, &Actor_Animation_Family::VentEscapeReceived);
    }
    _collect = GetBehaviour<Actor_CollectFamily>();
}

void Actor_Animation_Family::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
    if (_weightChangeDuration < 0.0f)
        engine::Log::Warning("Actor_Animation_Family \"{}\": _weightChangeDuration is {}, counted as 0",
                             gameObject()->name(), _weightChangeDuration);
    // Starts the layer at the same 0 that _currentLayerWeight holds.
    ExtensionFunctions::SetLayerWeight(_animator.get(), "SuckUp", 0.0f);
}

void Actor_Animation_Family::UpdateBehaviour() {
    CheckVacuumStatus();
    UpdateLayerWeight();
}

// Completion is tested first, so it forces full weight whatever the amount says. Otherwise the
// curve turns the amount into a weight; the default line maps 0.4 to 0.4. At amount 0 the target
// falls to 0 only when the collection is not vacuuming either; until then the last target holds.
void Actor_Animation_Family::CheckVacuumStatus() {
    auto* v = _vacuumable.get();
    if (!v) return;
    if (v->vacuumComplete()) {
        _targetLayerWeight = 1.0f;
        if (auto* a = _animator.get()) a->SetTrigger("SuckUpComplete");
    } else if (v->vacuumAmount() > 0.0f) {
        _targetLayerWeight = _vacuumWeightCurve.Evaluate(v->vacuumAmount());
    } else if (!(_collect && _collect->isVacuuming) && _currentLayerWeight > 0.0f) {
        _targetLayerWeight = 0.0f;
    }
}

// _weightChangeDuration is the time for a full change from 0 to 1: with 0.25 s and a 0.05 s frame
// the step is 0.2, so five frames. A duration of 0 or less gives an infinite step, which reaches
// the target at once and avoids dividing by zero.
void Actor_Animation_Family::UpdateLayerWeight() {
    const float step = _weightChangeDuration > 0.0f ? engine::Time::deltaTime() / _weightChangeDuration
                                                    : engine::Mathf::Infinity;
    _currentLayerWeight = engine::Mathf::MoveTowards(_currentLayerWeight, _targetLayerWeight, step);
    ExtensionFunctions::SetLayerWeight(_animator.get(), "SuckUp", _currentLayerWeight);
}

void Actor_Animation_Family::StateChangeReceived(Actor_AI_Base::ActorState state) {
    using State = Actor_AI_Base::ActorState;
    auto* a = _animator.get();
    if (!a) return;
    // Both flags are written on every change, so leaving a state clears them. Vacuuming sets both,
    // Fleeing only "RunAway". "SuckUp" is a parameter here and a layer in UpdateLayerWeight.
    const bool run = state == State::Fleeing || state == State::Vacuuming;
    a->SetBool("RunAway", run);
    a->SetBool("SuckUp", state == State::Vacuuming);
}

void Actor_Animation_Family::VentEscapeReceived() {
    if (auto* a = _animator.get()) a->SetTrigger("Escape");
}
