#pragma once
// What the house's baked lighting needs from its architecture: lightmap charts for the solid
// boxes, unique ids for everything a lighting scenario addresses, a switchable bulb per lamp and
// a light-probe group per room.
#include <cstdint>

#include "plan.h"

namespace house {

// `groups` are the architecture's group objects as emitted; `nextId` the next free local id.
// Throws on a clash of unique ids.
void AddLighting(const Plan& plan, Json& groups, int64_t& nextId);

}  // namespace house
