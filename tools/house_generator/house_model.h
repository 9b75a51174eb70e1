#pragma once
// The house template of the house scene: the architecture, and the model the game reads of it.
// House/Rooms holds the `RoomNetwork` and a `Floor` per storey, each with its rooms (a "Room"
// volume with its `RoomCollider` and `Room`, and the room's vents); House/Connections the
// `RoomConnection`s at their doorways; House/Patrol the `MonsterPatrolling` with the patrol
// points as direct children, ordered by room id.
#include <string>

#include "plan.h"

namespace house {

Json BuildHouseModel(const Plan& plan, const std::string& architectureTemplate);

}  // namespace house
