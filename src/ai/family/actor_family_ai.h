#pragma once
// A slimed family member's brain. Only the emergence call is here so far: it records where the
// member comes out; the brain comes with the family.
#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"

class Actor_FamilyAI : public ActorBehaviour {
    ENGINE_TYPE(Actor_FamilyAI, ActorBehaviour)
  public:
    // A searched object at `objectPosition` releases the member towards `spawnEndPosition`.
    void SpawnFamilyMember(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition);

    bool spawned() const { return spawned_; }
    glm::vec3 spawnStart() const { return spawnStart_; }
    glm::vec3 spawnEnd() const { return spawnEnd_; }

  private:
    bool spawned_ = false;
    glm::vec3 spawnStart_{0.0f};
    glm::vec3 spawnEnd_{0.0f};
};
