#include "ai/family/actor_family_ai.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_FamilyAI);

void Actor_FamilyAI::SpawnFamilyMember(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition) {
    spawned_ = true;
    spawnStart_ = objectPosition;
    spawnEnd_ = spawnEndPosition;
}
