/*
 * Aims the object at the player a single time, in Start, and keeps the player's object in target;
 * without a player it changes nothing.
 */
#include "world/level/rotate_towards_player.h"

#include <glm/geometric.hpp>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "engine/core/type_registry.h"
#include "engine/math/quat.h"

ENGINE_REGISTER_TYPE(RotateTowardsPlayer);

void RotateTowardsPlayer::Start() {
    auto* player = Actor_Player::player.get();
    if (!player) return;
    target = player->gameObject();
    const glm::vec3 to = player->transform()->position() - transform()->position();
    // Normalizing a zero vector gives NaNs, so coinciding positions keep the old rotation.
    if (glm::length(to) < 1e-6f) return;
    transform()->setRotation(engine::Quat::LookRotation(glm::normalize(to), glm::vec3(0, 1, 0)));
}
