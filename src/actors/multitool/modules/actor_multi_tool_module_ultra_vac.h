#pragma once
// The ultra vacuum: pulls four times as fast, takes the ultra-only targets too, and drives the
// global suction (its nozzle is the suck point while it works).
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac.h"

class Actor_MultiToolModule_UltraVac : public Actor_MultiToolModule_SlimeVac {
    ENGINE_TYPE(Actor_MultiToolModule_UltraVac, Actor_MultiToolModule_SlimeVac)
  public:
    static constexpr float kMultiplier = 4.0f;

    void DetectVacuumable(ModuleObject* target) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
};
