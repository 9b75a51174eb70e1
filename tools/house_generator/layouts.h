#pragma once
// The doors of the house, from the door description beside the plan (data/house/layouts.json):
// Fixed.json holds what both layouts share (the front door, the bookcase passage, the lab door
// and the gate frames of the stair doors), Layouts.json the two layout objects, each with a door
// at every connection its table names and the lock objects of that door's kind.
//
// Each door is a swinging leaf (on "Door") with its swing and wiggle tweens, an interact box on
// "Interactable", an outline, a "NavOnly" blocker in the frame (so its link is the only way
// through) and a link whose ends lie 0.6 m beyond the swing. A keypad door also gets a pair of
// keypads; the kinds whose lock objects come with other parts of the game are locked doors for
// now, and their lock objects are added in BuildLockObjects.
#include "plan.h"

namespace house {

struct DoorTemplates {
    Json fixed;
    Json layouts;
};

// Throws PlanError with the path inside the description.
DoorTemplates BuildDoors(const Plan& plan, const Json& description);

}  // namespace house
