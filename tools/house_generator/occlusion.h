#pragma once
// The occlusion areas and portals of the house, by which the renderer culls what no room in
// view can show: one area per room (its air, from the floor to the ceiling, between the faces
// of its walls) and one portal per doorway and per stairwell.
#include <cstdint>

#include "plan.h"

namespace house {

// The "Occlusion" group of the architecture template; ids are taken from `nextId` on. Throws
// PlanError for a doorway that lies on no wall of its first room.
Json OcclusionGroup(const Plan& plan, int64_t& nextId);

}  // namespace house
