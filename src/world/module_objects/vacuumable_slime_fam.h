#pragma once
// The slime holding a captured family member: it fills only while vacuumed and drains again
// 0.1 s after the beam leaves it.
#include "actors/framework/actor.h"
#include "world/module_objects/module_object_vacuumable.h"

class Vacuumable_SlimeFam : public ModuleObject_Vacuumable {
    ENGINE_TYPE(Vacuumable_SlimeFam, ModuleObject_Vacuumable)
  public:
    engine::Ref<Actor> _slimeActor;  // not read
    float _cooldownDuration = 0.1f;
    float _vacuumDecayRate = 2.0f;  // per second

    // Each vacuuming frame, and on completion.
    Orvak::Common::Utility::SecureEvent<> vacuumingEvent;
    Orvak::Common::Utility::SecureEvent<> vacuumCompleteEvent;

    // Read by the family member's animation; nothing here writes it.
    bool isVacuuming = false;
    float vacuumedAmount() const { return _vacuumAmt; }

    void Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) override;
    void VacuumComplete() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    float _vacuumDecayCooldownTimer = 0.0f;
};
