#pragma once
// The family member's collection: only what the older family generation reads for now. When
// its vacuumable is complete the collection runs (`isCollecting`) and `vacuumCompleteEvent` is
// raised; the flight to the nozzle comes with the family.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"

class Vacuumable_SlimeFam;

class Actor_CollectFamily : public ActorBehaviour {
    ENGINE_TYPE(Actor_CollectFamily, ActorBehaviour)
  public:
    engine::Ref<Vacuumable_SlimeFam> _vacuumable;

    Orvak::Common::Utility::SecureEvent<> vacuumCompleteEvent;
    bool isCollecting = false;
    // Frames in which the vacuumable reported vacuuming since the last update.
    bool isVacuuming = false;

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    void VacuumingReceived();
    void VacuumCompleteReceived();
    bool _vacuumedThisFrame = false;
};
