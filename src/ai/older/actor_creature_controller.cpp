/*
 * Feeds the path follower's turning and move speed to the gait on each update, then has the gait
 * draw against the actor's transform. Without an Actor_Pathfinding it does nothing at all.
 */
#include "ai/older/actor_creature_controller.h"

#include <glm/geometric.hpp>

#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/actor_pathfinding.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_CreatureController);

void Actor_CreatureController::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    gait.Serialize(a);
}

void Actor_CreatureController::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
}

void Actor_CreatureController::UpdateBehaviour() {
    auto* f = _pathfinding.get();
    if (!f) return;
    gait.rSpeed = f->currentRotationSpeed;
    engine::Transform* body = actor ? actor->transform() : transform();
    if (f->moving) gait.Steppy(body, f->moveSpeed());
    // Does not depend on moving, so the legs can still step after the follower has stopped.
    if (glm::length(gait.targetDirection) > gait.stopDistance) gait.Steppy(body, f->moveSpeed());
    gait.Draw(body);
}
