#pragma once
// The run's set-up data: a `Level` under House/Level that keeps one of the two layouts, and on
// each layout object its `LevelLayout` (what is hidden in which rooms).
#include "plan.h"

namespace house {

void AddLevel(const Plan& plan, Json& houseDocument);

}  // namespace house
