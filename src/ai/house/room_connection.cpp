/*
 * Saves a passage's room and door links, and finds the room on the far side of it.
 */
#include "ai/house/room_connection.h"

#include "ai/house/room.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "world/interactables/interactable.h"

ENGINE_REGISTER_TYPE(RoomConnection);

void RoomConnection::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("connectedRooms", connectedRooms);
    a("doorInteractable", doorInteractable);
    a("doorSpawnPoint", doorSpawnPoint);
    // "type" names the component in data files.
    a("connectionType", type);
}

Room* RoomConnection::GetNextRoom(Room* currentRoom) const {
    // Walking from the back and skipping empty handles, {A, B} gives B for A and A for B.
    for (auto it = connectedRooms.rbegin(); it != connectedRooms.rend(); ++it)
        if (Room* r = it->get(); r && r != currentRoom) return r;
    return currentRoom;
}
