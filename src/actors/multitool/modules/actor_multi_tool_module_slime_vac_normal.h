#pragma once
// The slime vacuum: pulls at speed 1 and leaves what only the ultra vacuum can take.
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac.h"

class Actor_MultiToolModule_SlimeVacNormal : public Actor_MultiToolModule_SlimeVac {
    ENGINE_TYPE(Actor_MultiToolModule_SlimeVacNormal, Actor_MultiToolModule_SlimeVac)
  public:
    void DetectVacuumable(ModuleObject* target) override;
};
