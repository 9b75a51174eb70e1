#pragma once
// Publishes the house of the house scene to the rest of the game: its floors (lowest first),
// rooms and connections, and finds the floor and room of a position. The lists hold handles:
// once the house scene is unloaded they read empty until the next house is created.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Floor;
class Room;
class RoomConnection;

class RoomNetwork : public engine::Behaviour {
    ENGINE_TYPE(RoomNetwork, engine::Behaviour)
  public:
    // Lowest first: the floor lookup relies on the order.
    std::vector<engine::Ref<Floor>> _floors;

    static const std::vector<engine::Ref<Floor>>& floors();
    static const std::vector<engine::Ref<Room>>& rooms();
    static const std::vector<engine::Ref<RoomConnection>>& connections();

    // The index of the last floor whose height lies strictly below the position; 0 when none
    // does or there are no floors.
    static int GetFloor(const glm::vec3& position);
    // The room of the first "Room" volume around the player's body centre, or none (logged).
    static Room* GetPlayerRoom();
    // The room of the first "Room" volume within half a metre of the position, or none.
    static Room* GetRoomFromPosition(const glm::vec3& position);
    Room* GetClosestRoomWithVent(const glm::vec3& position);

    void Awake() override;
    void Serialize(engine::Archive& a) override;

    static void Reset();

  private:
    static inline engine::Ref<RoomNetwork> _publisher;
    static inline std::vector<engine::Ref<Floor>> _publishedFloors;
    static inline std::vector<engine::Ref<Room>> _rooms;
    static inline std::vector<engine::Ref<RoomConnection>> _connections;
};
