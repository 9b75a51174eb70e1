#pragma once
// The older creatures' hearing: a noise game event reaches the creature when the player stands
// within the noise's reach both in a straight line and along the navigation mesh. It hears the
// player's position, not the event's. The result holds until the behaviour's next update.
#include "actors/framework/actor_behaviour.h"
#include "engine/nav/nav_mesh.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class Actor_Hearing : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hearing, ActorBehaviour)
  public:
    bool heardNoise = false;
    glm::vec3 lastNoisePosition{0.0f};
    float _baseNoiseMultiplier = 1.0f;  // not read
    float _baseHearingRange = 1.0f;     // metres per unit of noise

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override { heardNoise = false; }
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

    void MakeNoiseEventReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
    // Along the path to the player; 0 when there is no path.
    float CalculateNoiseDistance();

  private:
    engine::NavMeshPath _soundPath;
};
