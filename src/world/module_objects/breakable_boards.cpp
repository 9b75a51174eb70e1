/*
 * Ties a group of planks to one hit point counter. Start derives totalHP from the list and
 * subscribes to the planks; each breakBoard event then reaches CheckHit through RemoveBoard, and
 * OnDestroy unsubscribes.
 */
#include "world/module_objects/breakable_boards.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "world/module_objects/module_object_breakable_board.h"

ENGINE_REGISTER_TYPE(Breakable_Boards);

void Breakable_Boards::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_breakableBoards", _breakableBoards);
}

void Breakable_Boards::Start() {
    // Replaces the serialized totalHP and must precede the base Start, which copies it into hp_:
    // three planks give three hit points.
    totalHP = static_cast<int>(_breakableBoards.size());
    for (size_t i = 0; i < _breakableBoards.size(); ++i) {
        auto* board = _breakableBoards[i].get();
        if (!board) continue;
        board->InitBoard(static_cast<int>(i));
        board->breakBoard.AddListener(this, &Breakable_Boards::RemoveBoard);
    }
    if (_breakableBoards.empty())
        engine::Log::Error("Breakable_Boards on \"{}\": _breakableBoards: no planks; the door stays locked",
                           gameObject()->name());
    ModuleObject_Breakable::Start();
}

void Breakable_Boards::OnDestroy() {
    for (auto& b : _breakableBoards)
        if (b) b->breakBoard.RemoveListener(this, &Breakable_Boards::RemoveBoard);
}

// Which plank fell doesn't matter; each event costs one hit point.
void Breakable_Boards::RemoveBoard(int /*index*/) {
    CheckHit();
}
