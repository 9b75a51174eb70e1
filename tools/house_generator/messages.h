#pragma once
// The slime-light messages of each layout, from the description beside the plan
// (data/house/messages.json): one per keypad code and wire symbol the layout hints at, and a
// joke. Each goes under its layout object in House/Layouts/<layout>/Messages, on the named wall
// of its room at eye height, readable from inside the room. A message on no wall of a known
// room, too close to a doorway of that wall, or with a door number outside 0..4 is refused.
#include "plan.h"

namespace house {

// Throws PlanError with the path inside the description.
void AddMessages(const Plan& plan, const Json& description, Json& houseDocument);

}  // namespace house
