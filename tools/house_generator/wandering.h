#pragma once
// The wandering props, from the description beside the plan (data/house/wandering.json):
// House/Fixed/WanderingProps with its three groups, each a searchable prop of primitives, its
// places (each with a volume across its room's doorway) and its secret place, and the attic
// storage nook: the planks in front, the glow behind, and its one-time reward.
#include "plan.h"

namespace house {

// Throws PlanError with the path inside the description.
void AddWanderingProps(const Plan& plan, const Json& description, Json& houseDocument);

}  // namespace house
