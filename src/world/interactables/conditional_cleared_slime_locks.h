#pragma once
// Met when none of the listed slime-light messages exists any more (in free roam).
#include <vector>

#include "world/interactables/conditional.h"
#include "world/module_objects/module_object_slime_light.h"

class Conditional_ClearedSlimeLocks : public Conditional {
    ENGINE_TYPE(Conditional_ClearedSlimeLocks, Conditional)
  public:
    std::vector<engine::Ref<ModuleObject_SlimeLight>> _slimeLights;

    bool CheckConditionalFunction(Actor* actor) override;
    void Serialize(engine::Archive& a) override;
};
