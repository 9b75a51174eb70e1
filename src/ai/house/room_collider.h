#pragma once
// Sits on a volume on the physics layer "Room" and tells which room the volume belongs to.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Room;

class RoomCollider : public engine::Behaviour {
    ENGINE_TYPE(RoomCollider, engine::Behaviour)
  public:
    engine::Ref<Room> _room;

    Room* room() const { return _room.get(); }

    void Serialize(engine::Archive& a) override;
};
