/*
 * Checks at every call whether any listed slime light still exists.
 */
#include "world/interactables/conditional_cleared_slime_locks.h"

#include <algorithm>

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Conditional_ClearedSlimeLocks);

void Conditional_ClearedSlimeLocks::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_slimeLights", _slimeLights);
}

bool Conditional_ClearedSlimeLocks::CheckConditionalFunction(Actor* /*actor*/) {
    // The reference itself is the test: a light blocks by existing, whatever its state, and an
    // empty list passes.
    const bool gone = std::none_of(_slimeLights.begin(), _slimeLights.end(), [](const auto& s) { return s; });
    return gone && FreeRoam();
}
