/*
 * Listens to the vacuumable and passes its reports on as this behaviour's own state and event.
 * Reports of ongoing vacuuming are gathered in a private flag that UpdateBehaviour publishes once
 * per update, while a completed vacuuming sets isCollecting and raises vacuumCompleteEvent.
 */
#include "ai/family/actor_collect_family.h"

#include "ai/family/actor_family_member.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_CollectFamily);

void Actor_CollectFamily::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_vacuumable", _vacuumable);
    a("_toolParentTransform", _toolParentTransform);
    a("_nozzleTransform", _nozzleTransform);
    a("_tankTransform", _tankTransform);
    a("_nozzleAnimationScale", _nozzleAnimationScale);
    a("_collectTravelAnimationDuration", _collectTravelAnimationDuration);
    a("_collectWaitAnimationDuration", _collectWaitAnimationDuration);
    a("_collectAnimationScaleCurve", _collectAnimationScaleCurve);
    a("_collectAnimationMotionCurve", _collectAnimationMotionCurve);
}

void Actor_CollectFamily::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _family = GetBehaviour<Actor_FamilyMember>();
    // Without a vacuumable no listener is added, and neither report arrives through this path.
    if (auto* v = _vacuumable.get()) {
        v->vacuumingEvent.AddListener(this, &Actor_CollectFamily::VacuumingReceived);
        v->vacuumCompleteEvent.AddListener(this, &Actor_CollectFamily::StartCollectRoutine);
    }
}

void Actor_CollectFamily::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
}

void Actor_CollectFamily::UpdateBehaviour() {
    // Copying before clearing makes isVacuuming hold for a whole update, whenever the report came
    // in since the last one. An update with no new report turns it false.
    isVacuuming = vacuumedThisFrame_;
    vacuumedThisFrame_ = false;
}

void Actor_CollectFamily::VacuumingReceived() {
    vacuumedThisFrame_ = true;
}

void Actor_CollectFamily::StartCollectRoutine() {
    // A repeated completion while isCollecting is set must not raise the event again.
    if (isCollecting) return;
    // Set before the event, so a listener that calls back in here returns at once.
    isCollecting = true;
    vacuumCompleteEvent.Invoke();
}

void Actor_CollectFamily::StopCollectRoutine() {}

void Actor_CollectFamily::FollowMultitoolTransform() {}

void Actor_CollectFamily::CollectFamilyMember() {}

engine::Routine Actor_CollectFamily::CollectRoutine() {
    co_return;
}

void Actor_CollectFamily::FinishWithoutFlight() {}
