#pragma once
// A room of the house: its id, type and volume, its patrol and vent points, the connections that
// leave it and the rooms seen from it, with the room-graph searches of the older AI. The actor
// arguments of the searches are accepted and not used.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"

class Actor;
class Interactable_Searchable;
class RoomConnection;

class Room : public engine::Behaviour {
    ENGINE_TYPE(Room, engine::Behaviour)
  public:
    enum class RoomType { Room = 0, Hallway = 1, SecretPassage = 2 };

    std::string _id;
    RoomType _type = RoomType::Room;
    engine::Ref<engine::BoxCollider> _boxCollider;
    std::vector<engine::Ref<engine::Transform>> _patrolPositions;
    std::vector<engine::Ref<engine::Transform>> _ventPositions;
    std::vector<engine::Ref<RoomConnection>> _roomConnections;
    std::vector<engine::Ref<Room>> _visibleRooms;
    // What the level fills; the investigation points are a placement guide with no reader.
    std::vector<engine::Ref<Interactable_Searchable>> _searchables;
    std::vector<engine::Ref<engine::Transform>> _investigationPositions;

    const std::string& id() const { return _id; }
    RoomType type() const { return _type; }
    engine::BoxCollider* boxCollider() const { return _boxCollider.get(); }
    const std::vector<engine::Ref<engine::Transform>>& patrolPositions() const { return _patrolPositions; }
    const std::vector<engine::Ref<engine::Transform>>& ventPositions() const { return _ventPositions; }
    const std::vector<engine::Ref<RoomConnection>>& roomConnections() const { return _roomConnections; }
    const std::vector<engine::Ref<Room>>& visibleRooms() const { return _visibleRooms; }
    const std::vector<engine::Ref<Interactable_Searchable>>& searchables() const { return _searchables; }

    // The rooms across this room's connections, in order, leaving out those behind a locked
    // door (read at the time of the call); a room reached twice is listed twice.
    std::vector<Room*> GetAvailableRooms(Actor* actor);
    // A random available room; this room when none is left (logged).
    Room* GetRandomNextRoom(Actor* actor, bool excludeSecretPassages);
    // A random walk of `maxSearchSteps` rooms from here; the last room reached on it that this
    // room does not see, or this room.
    Room* GetRandomRoomOutOfSight(Actor* actor, bool excludeSecretPassages, int maxSearchSteps);
    Room* GetRoomOutOfSight(Actor* actor);
    bool IsRoomOutOfSight(Room* roomToCheck) const;
    // Breadth-first from here for a room that passes the enabled tests; the last enabled test
    // alone decides. Without a match, a random room of those visited (this one included).
    Room* SearchForRoom(Actor* actor, bool checkVisibility, bool checkVents, bool checkRoomType,
                        RoomType checkType);
    bool DoesRoomHaveVent(Room* roomToCheck) const;

    void Serialize(engine::Archive& a) override;

  private:
    enum class Verbosity { Full, Quiet };
    Room* Search(bool checkVisibility, bool checkVents, bool checkRoomType, RoomType checkType,
                 Verbosity verbosity);
};
