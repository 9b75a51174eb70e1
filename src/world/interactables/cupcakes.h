#pragma once
// The cupcakes lying in the world, in the order they arrived; creatures walk it for bait.
#include <vector>

#include "engine/core/ref.h"

class Interactable_Cupcake;

class Cupcakes {
  public:
    // Entries of destroyed cupcakes read as none.
    static inline std::vector<engine::Ref<Interactable_Cupcake>> cupcakesInWorld;

    static void Reset() { cupcakesInWorld.clear(); }
};
