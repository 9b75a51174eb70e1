#pragma once
// The doors of the house, from the door description beside the plan (data/house/layouts.json),
// added to the house template: House/Fixed holds what both layouts share (the front door, the
// bookcase passage, the lab door and the gate frames of the stair doors), House/Layouts the two
// layout objects, each with a door at every connection its table names and the lock objects of
// that door's kind. They go in before the multitool's targets, whose locks refer to the doors.
//
// Each door is a swinging leaf (on "Door") with its swing and wiggle tweens, an interact box on
// "Interactable", an outline, a "NavOnly" blocker in the frame (so its link is the only way
// through) and a link whose ends lie 0.6 m beyond the swing. A keypad door also gets a pair of
// keypads; the kinds whose lock objects come with other parts of the game are locked doors for
// now, and their lock objects are added in BuildLockObjects.
#include "plan.h"

namespace house {

// Throws PlanError with the path inside the description.
void AddDoors(const Plan& plan, const Json& description, Json& houseDocument);

}  // namespace house
