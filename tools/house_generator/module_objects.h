#pragma once
// The multitool's targets in the house: the boarded doors and the slime-sealed doors of each
// layout, the three slimes on the front door, and the loose puddles and slime decorations.
// They go into House/Layouts/layout_a and layout_b and House/Fixed (made if missing). Each lock
// refers to the door of its connection: the door object (a door component whose object name
// holds the connection id) in the same layout, or among the fixed objects for the front door.
#include "plan.h"

namespace house {

void AddModuleObjects(const Plan& plan, Json& houseDocument);

}  // namespace house
