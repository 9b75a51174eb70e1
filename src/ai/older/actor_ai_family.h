#pragma once
// The older family member's brain: it pops out, flees from the player between rooms with
// vents, runs from the vacuum and gives itself up to the collection once the vacuum has
// finished it.
#include <vector>

#include "ai/older/actor_ai_base.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/game_object.h"

class Actor_CollectFamily;
class Vacuumable_SlimeFam;

class Actor_AI_Family : public Actor_AI_Base {
    ENGINE_TYPE(Actor_AI_Family, Actor_AI_Base)
  public:
    float _baseFleeTimeout = 4.0f;
    engine::Ref<Vacuumable_SlimeFam> _vacuumable;
    Orvak::Common::Utility::SecureEvent<> ventEscapeEvent;
    // Not read.
    float _baseFleeMoveSpeed = 0.0f;
    std::vector<engine::Ref<PositionData>> _randomEscapePositions;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _scareTriggers;
    std::vector<engine::Ref<engine::GameObject>> roomPositions;

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void VacuumCheck();
    void SensorCheck() { VacuumCheck(); }
    glm::vec3 CalculateFleeZone(const glm::vec3& targetPosition);
    using Actor_AI_Base::GetNearestNavMeshPoint;
    using Actor_AI_Base::RandomPoint;
    void MonsterDebug() const;
    // The flee timeout in use: 1 s when the data holds none above 0.
    float fleeTimeout() const;

  protected:
    engine::Routine StateRoutine(ActorState state) override;

  private:
    engine::Routine State_Spawning();
    engine::Routine State_Fleeing();
    engine::Routine State_Escaping();
    engine::Routine State_Hiding();
    engine::Routine State_Vacuuming();
    engine::Routine State_Scanning();
    engine::Routine State_VacuumComplete();
    // Counts `seconds` down to 0, watching the vacuum, then flees: the pop-out (stopped,
    // facing the player) and the scan.
    engine::Routine FleeAfter(float seconds, bool facePlayer);

    float VacuumAmount() const;
    glm::vec3 PlayerPosition() const;
    // The nearest other room with vents; none in no room.
    Room* FleeRoom();
    glm::vec3 FleeTarget();
    glm::vec3 EscapeTarget();
    glm::vec3 VacuumFleePoint();
    void GoTo(const glm::vec3& p);
    void StartMoving();
    void Stop();
    bool WithinDestinationRange() const;

    engine::Ref<Actor_CollectFamily> _collect;
};
