#pragma once
// A boarded doorway: one hit point per plank; knocking the last plank off breaks the group.
#include <vector>

#include "world/module_objects/module_object_breakable.h"

class ModuleObject_BreakableBoard;

class Breakable_Boards : public ModuleObject_Breakable {
    ENGINE_TYPE(Breakable_Boards, ModuleObject_Breakable)
  public:
    std::vector<engine::Ref<ModuleObject_BreakableBoard>> _breakableBoards;

    void RemoveBoard(int index);

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;
};
