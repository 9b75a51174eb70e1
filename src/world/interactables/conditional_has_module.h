#pragma once
// Met when the actor's multitool holds the module (in free roam).
#include "actors/multitool/multi_tool_module_data.h"
#include "world/interactables/conditional.h"

class Conditional_HasModule : public Conditional {
    ENGINE_TYPE(Conditional_HasModule, Conditional)
  public:
    bool _debug = false;
    engine::Ref<MultiToolModuleData> _requiredModuleData;

    bool CheckConditionalFunction(Actor* actor) override;
    void Serialize(engine::Archive& a) override;
};
