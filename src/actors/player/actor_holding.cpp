#include "actors/player/actor_holding.h"

#include "engine/core/archive.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Holding);

void Actor_Holding::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("holdableParent", holdableParent);
    a("dropGlossa", dropGlossa);
}

Holdable* Actor_Holding::currentHoldable() const {
    return nullptr;
}

float Actor_Holding::speedMultiplier() const {
    return 1.0f;
}

bool Actor_Holding::CanPickUp(Holdable*) const {
    return false;
}

void Actor_Holding::PickUp(Holdable*) {}

void Actor_Holding::Drop() {}

void Actor_Holding::EnableContextButton() {}

void Actor_Holding::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
}

void Actor_Holding::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
}

void Actor_Holding::UpdateBehaviour() {}

void Actor_Holding::TerminateBehaviour() {}
