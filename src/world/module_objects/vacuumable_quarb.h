#pragma once
// The monster itself, at the end of the presents chapter: it drains like a family member's
// slime, drives the suction radius while it is being vacuumed, and 5 s after it was taken whole
// announces the end of the chapter.
#include "world/module_objects/module_object_vacuumable.h"

class Vacuumable_Quarb : public ModuleObject_Vacuumable {
    ENGINE_TYPE(Vacuumable_Quarb, ModuleObject_Vacuumable)
  public:
    static constexpr float kReportDelay = 5.0f;
    static constexpr const char* kHouseScene = "FarmHouse";

    float _cooldownDuration = 0.1f;
    float _vacuumDecayRate = 2.0f;  // per second

    static bool quarbVacuumed() { return _quarbVacuumed; }
    // Raised once, 5 s after the monster was vacuumed whole.
    static Orvak::Common::Utility::SecureEvent<>& quarbVacuumedEvent() { return _quarbVacuumedEvent; }
    // A new house starts with nothing taken and no suction.
    static void ClearForNewHouse();
    static void Reset();

    bool beingVacuumed() const { return _vacuumAmt > 0.01f || vacuumComplete(); }
    // The suction radius this monster drives (its own ramp, kept between frames).
    float suckRadius() const { return suckRadius_; }

    void Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) override;
    void VacuumComplete() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    float _vacuumDecayCooldownTimer = 0.0f;
    float _timeSinceComplete = 0.0f;
    bool _gameOverTriggered = false;
    float suckRadius_ = 0.0f;

    static inline bool _quarbVacuumed = false;
    static inline Orvak::Common::Utility::SecureEvent<> _quarbVacuumedEvent;
};
