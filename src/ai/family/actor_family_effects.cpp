/*
 * Switches a trail and panic particles on and off from the state events of Actor_FamilyAI, and
 * spawns a burst when the member comes out of an object. InitializeBehaviour forces both effects
 * off and both flags to false, because SetTrail and SetPanic act only when a flag changes and need
 * to start in step with the components. Nothing runs per frame, so an effect keeps its state until
 * another event changes it.
 */
#include "ai/family/actor_family_effects.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_FamilyEffects);

using FS = Actor_FamilyAI::FamilyState;

void Actor_FamilyEffects::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_trailFX", _trailFX);
    a("_panicFX", _panicFX);
    a("_slimeTransformPrefab", _slimeTransformPrefab);
}

void Actor_FamilyEffects::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_FamilyAI>();
    if (auto* ai = _ai.get())
        ai->changeStateEvent.AddListener(this, &Actor_FamilyEffects::ChangeStateReceived);
}

void Actor_FamilyEffects::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    if (auto* t = _trailFX.get()) t->emitting = false;
    if (auto* p = _panicFX.get()) p->setEnabled(false);
    _isEmitting = _isPanicking = false;
}

void Actor_FamilyEffects::SetTrail(bool on) {
    if (_isEmitting == on) return;
    // The flag records the request even when no trail is assigned.
    _isEmitting = on;
    if (auto* t = _trailFX.get()) t->emitting = on;
}

void Actor_FamilyEffects::SetPanic(bool on) {
    // A repeated request ends here, so Play is not called again on particles that are already
    // running.
    if (_isPanicking == on) return;
    _isPanicking = on;
    // Enabled, the particles stream at their rate; disabled, they stop.
    if (auto* p = _panicFX.get()) {
        p->setEnabled(on);
        if (on) p->Play();
    }
}

void Actor_FamilyEffects::ChangeStateReceived(FS state) {
    switch (state) {
        case FS::RunningAway:
            SetTrail(true);
            break;
        case FS::SpawningFromObject:
            // The burst needs both a template and a current engine. It appears at the member's
            // position with the identity rotation (glm takes w first) and is handed to Destroy
            // with a delay of 2 seconds.
            if (auto* burst = _slimeTransformPrefab.get(); burst && engine::Engine::HasCurrent())
                if (auto* made = engine::Engine::Current().scenes().Instantiate(
                        burst->path(), transform()->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
                    engine::Object::Destroy(made, kBurstLife);
            break;
        case FS::Cowering:
            SetTrail(false);
            SetPanic(true);
            break;
        case FS::Screaming:
        case FS::SuckingUp:
            SetTrail(false);
            SetPanic(false);
            break;
    }
}
