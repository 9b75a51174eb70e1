/*
 * Tracks whether an object is carried and how long ago it was let go. Interact hands it to the
 * actor's Actor_Holding, PickUp and Throw switch its physics off and on, and Update keeps the
 * clock that CanPickUp reads.
 */
#include "world/presents/holdable.h"

#include "actors/framework/actor.h"
#include "actors/player/actor_holding.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

ENGINE_REGISTER_TYPE(Holdable);

void Holdable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_rigidbody", _rigidbody);
    a("_collider", _collider);
    a("_speedMultiplier", _speedMultiplier);
}

bool Holdable::CanPickUp() {
    return !_pickedUp && _timeSinceHeld >= kRepickDelay;
}

void Holdable::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (auto* holding = actor ? actor->GetBehaviour<Actor_Holding>() : nullptr) holding->PickUp(this);
}

void Holdable::PickUp() {
    _pickedUp = true;
    if (auto* rb = _rigidbody.get()) rb->setIsKinematic(true);
    if (auto* c = _collider.get()) c->setEnabled(false);
}

void Holdable::Throw(const glm::vec3& direction) {
    _timeSinceHeld = 0.0f;
    _pickedUp = false;
    if (auto* rb = _rigidbody.get()) {
        // The body must stop being kinematic before the impulse, because a kinematic body ignores
        // forces.
        rb->setIsKinematic(false);
        rb->AddForce(direction, engine::ForceMode::Impulse);
    }
    if (auto* c = _collider.get()) c->setEnabled(true);
}

void Holdable::Update() {
    // Held at zero while carried, so the repick delay counts from the release.
    if (_pickedUp)
        _timeSinceHeld = 0.0f;
    else
        _timeSinceHeld += engine::Time::deltaTime();
}
