#pragma once
// The wire doors of the layouts: for every door of kind "wire" in the door description
// (data/house/layouts.json), the lamps of its `UnlockReceiver_WireCode` over the doorway on
// both faces, and its wire box on the wall of the room the entry names, beside the latch. Both
// are instances of the templates under templates/puzzles, placed in the door's layout group
// after the doors are built.
#include "plan.h"

namespace house {

void AddWireDoors(const Plan& plan, const Json& description, Json& houseDocument);

}  // namespace house
