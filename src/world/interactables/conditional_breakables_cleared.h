#pragma once
// Met when every listed breakable that still exists is broken (in free roam).
#include <vector>

#include "world/interactables/conditional.h"
#include "world/module_objects/module_object_breakable.h"

class Conditional_BreakablesCleared : public Conditional {
    ENGINE_TYPE(Conditional_BreakablesCleared, Conditional)
  public:
    std::vector<engine::Ref<ModuleObject_Breakable>> _breakables;

    bool CheckConditionalFunction(Actor* actor) override;
    void Serialize(engine::Archive& a) override;
};
