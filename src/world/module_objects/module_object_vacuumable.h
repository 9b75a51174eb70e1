#pragma once
// A target the vacuums suck up: it fills while a beam holds it, finishes by itself once nearly
// full, and announces completion once.
#include "common/utility/secure_event.h"
#include "engine/core/routine.h"
#include "world/module_objects/module_object.h"

class Actor_MultiToolModule_SlimeVac;

class ModuleObject_Vacuumable : public ModuleObject {
    ENGINE_TYPE(ModuleObject_Vacuumable, ModuleObject)
  public:
    // Seconds of vacuuming at multiplier 1 from empty to full.
    float timeToVacuum = 2.0f;
    float _finishPercentage = 0.98f;
    bool _ultraVacOnly = false;

    Orvak::Common::Utility::SecureEvent<> vacuumed;

    bool ultraVacOnly() const { return _ultraVacOnly; }
    float timeVacuuming() const { return timeVacuuming_; }
    bool vacuumComplete() const { return vacuumComplete_; }
    bool isFinishing() const { return _finishingRoutine.running(); }
    float vacuumAmount() const { return _vacuumAmt; }
    Actor_MultiToolModule_SlimeVac* lastVacuum() const;

    // Each frame a vacuum's beam holds the target; the multiplier scales the speed.
    virtual void Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier);
    virtual void VacuumComplete();
    virtual void StartFinishingRoutine();
    virtual void StopFinishingRoutine();

    void Awake() override;
    void Serialize(engine::Archive& a) override;

  protected:
    // The time base, 1 s when the data holds none above 0.
    float vacuumTime() const { return timeToVacuum > 0.0f ? timeToVacuum : 1.0f; }

    float _vacuumAmt = 0.0f;
    float timeVacuuming_ = 0.0f;
    bool vacuumComplete_ = false;

  private:
    engine::Routine FinishingRoutine();

    engine::Ref<Actor_MultiToolModule_SlimeVac> _slimeVac;
    engine::Coroutine _finishingRoutine;
};
