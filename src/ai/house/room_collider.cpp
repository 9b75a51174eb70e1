/*
 * Registers the component and saves the one link from a volume to its room.
 */
#include "ai/house/room_collider.h"

#include "ai/house/room.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(RoomCollider);

void RoomCollider::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_room", _room);
}
