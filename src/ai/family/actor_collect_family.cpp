#include "ai/family/actor_collect_family.h"

#include "engine/core/type_registry.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_CollectFamily);

void Actor_CollectFamily::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_vacuumable", _vacuumable);
}

void Actor_CollectFamily::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    if (auto* v = _vacuumable.get()) {
        v->vacuumingEvent.AddListener(this, &Actor_CollectFamily::VacuumingReceived);
        v->vacuumCompleteEvent.AddListener(this, &Actor_CollectFamily::VacuumCompleteReceived);
    }
}

void Actor_CollectFamily::UpdateBehaviour() {
    isVacuuming = _vacuumedThisFrame;
    _vacuumedThisFrame = false;
}

void Actor_CollectFamily::VacuumingReceived() {
    _vacuumedThisFrame = true;
}

void Actor_CollectFamily::VacuumCompleteReceived() {
    if (isCollecting) return;
    isCollecting = true;
    vacuumCompleteEvent.Invoke();
}
