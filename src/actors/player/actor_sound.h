#pragma once
// The small sound base of actors: one-shots at a position, the actor's or a given one. An empty
// event path plays nothing.
#include <string>

#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"

class Actor_Sound : public ActorBehaviour {
    ENGINE_TYPE(Actor_Sound, ActorBehaviour)
  public:
    void PlayFMODEventOneShot(const std::string& eventPath, const glm::vec3& position);
    void PlayFMODEventOneShot(const std::string& eventPath);
    void PlayFMODEventOneShot(const std::string& eventPath, float volume, const glm::vec3& position);
};
