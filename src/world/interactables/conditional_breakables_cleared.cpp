/*
 * Looks through the listed breakables afresh at every check and keeps no result.
 */
#include "world/interactables/conditional_breakables_cleared.h"

#include <algorithm>

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Conditional_BreakablesCleared);

void Conditional_BreakablesCleared::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_breakables", _breakables);
}

bool Conditional_BreakablesCleared::CheckConditionalFunction(Actor* /*actor*/) {
    // A missing breakable counts as broken, so an empty list passes as well.
    const bool cleared =
        std::all_of(_breakables.begin(), _breakables.end(), [](const auto& b) { return !b || b->broken(); });
    return cleared && FreeRoam();
}
