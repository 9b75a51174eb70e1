#pragma once
// The player's power-ups: starts at most one temporary behaviour per power-up id, announces each
// use and removes the behaviour when it ends.
#include <string>
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "actors/powerups/powerup_event.h"
#include "engine/core/ref.h"

class Actor_Input;
class Actor_PowerupModule;
class PowerupData;
namespace engine {
class Transform;
}

class Actor_Powerups : public ActorBehaviour {
    ENGINE_TYPE(Actor_Powerups, ActorBehaviour)
  public:
    engine::Ref<engine::Transform> powerupHolder;
    engine::Ref<PowerupData> debugData;
    // Raised at every power-up start with the data it was started with.
    PowerupEvent powerupUsedEvent;

    // Starts a power-up; nothing when one of that id runs, the id is not in the database or it has
    // no template. True when it started.
    bool CreatePowerup(PowerupData* data);
    bool IsPowerupRunning(const PowerupData* data) const;
    bool IsPowerupRunning(const std::string& id) const;
    Actor_PowerupModule* GetPowerup(const std::string& id) const;
    std::vector<Actor_PowerupModule*> GetActivePowerupModules() const;
    void DestroyPowerup(PowerupData* data);
    void DebugCreatePowerup();

    void AssignActorReferences(Actor* newActor) override;
    // In development runs P starts the debug power-up (the inventory screen uses them otherwise).
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Input> input_;
    std::vector<engine::Ref<Actor_PowerupModule>> activePowerupModules_;
};
