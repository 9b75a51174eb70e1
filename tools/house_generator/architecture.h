#pragma once
// The architecture template of the house scene: floor and ceiling slabs, walls with doorways
// and windows, stairs with their stairwells and railings, floor-sound volumes and lamps.
#include "plan.h"

namespace house {

Json BuildArchitecture(const Plan& plan);

}  // namespace house
