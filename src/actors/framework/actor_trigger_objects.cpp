/*
 * Turns a per-frame box query into enter, stay and leave calls on trigger volumes. UpdateBehaviour
 * gathers this frame's volumes in one list, compares it with the list kept from the previous
 * frame, and then swaps the two.
 */
#include "actors/framework/actor_trigger_objects.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics.h"

ENGINE_REGISTER_TYPE(Actor_TriggerObjects);

void Actor_TriggerObjects::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("boxCollider", boxCollider);
}

bool Actor_TriggerObjects::Contains(const std::vector<engine::Ref<TriggerObject>>& set,
                                    const TriggerObject* t) {
    return std::any_of(set.begin(), set.end(),
                       [&](const engine::Ref<TriggerObject>& r) { return r.get() == t; });
}

void Actor_TriggerObjects::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    overlappedObjects_.clear();
    Actor* self = actor.get();
    if (auto* box = boxCollider.get()) {
        auto* t = box->transform();
        // A little inside the box, so that touching a volume's face does not count as entering.
        const glm::vec3 center = t->TransformPoint(box->center());
        // An exact half would be 0.5; at 0.45 a box 2 units wide reaches 0.9 from its centre
        // instead of 1.
        const glm::vec3 halfExtents = box->size() * 0.45f;
        const uint32_t mask = engine::Layers::GetMask({"Trigger"});
        for (engine::Collider* c : engine::Physics::OverlapBox(center, halfExtents, t->rotation(), mask,
                                                               engine::QueryTriggerInteraction::Collide)) {
            for (TriggerObject* trigger : c->gameObject()->GetComponents<TriggerObject>()) {
                // Several colliders can lead to the same volume, which must be entered only once.
                if (Contains(overlappedObjects_, trigger)) continue;
                overlappedObjects_.emplace_back(trigger);
                if (!Contains(currentObjects_, trigger)) trigger->Trigger(self);
            }
        }
    }
    // This walks last frame's list, so a volume entered just now gets Trigger alone and its first
    // UpdateInTrigger a frame later. With no box the new list is empty, and each live volume still
    // held gets ResetTrigger.
    for (auto& r : currentObjects_) {
        TriggerObject* trigger = r.get();
        if (!trigger) continue;
        if (Contains(overlappedObjects_, trigger))
            trigger->UpdateInTrigger(self);
        else
            trigger->ResetTrigger(self);
    }
    currentObjects_.swap(overlappedObjects_);
}

void Actor_TriggerObjects::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
}

void Actor_TriggerObjects::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    if (auto* box = boxCollider.get()) engine::Object::Destroy(box);
}
