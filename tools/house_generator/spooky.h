#pragma once
// The house's twelve scares, from the description beside the plan (data/house/spooky.json):
// each a resettable trigger volume across the path with its spooky event, its props of
// primitives with their tweens, its particle bursts and its sounds. The door events go into both
// layout objects, each pointing at that layout's door; the others into House/Fixed/Spooky.
#include "plan.h"

namespace house {

// Throws PlanError with the path inside the description. After AddDoors.
void AddSpookyEvents(const Plan& plan, const Json& description, Json& houseDocument);

}  // namespace house
