#pragma once
// A doorway or open passage between rooms (normally two). The level fills in the door that
// stands in it.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class Room;
class Interactable;

class RoomConnection : public engine::Behaviour {
    ENGINE_TYPE(RoomConnection, engine::Behaviour)
  public:
    enum class ConnectionType { Door = 0, Hallway = 1 };

    std::vector<engine::Ref<Room>> connectedRooms;
    engine::Ref<Interactable> doorInteractable;
    // Where a layout's door for this connection stands: the doorway's centre on the floor.
    engine::Ref<engine::Transform> doorSpawnPoint;
    ConnectionType type = ConnectionType::Door;

    // The last connected room that is not `currentRoom`; `currentRoom` itself when there is none.
    Room* GetNextRoom(Room* currentRoom) const;

    void Serialize(engine::Archive& a) override;
};
