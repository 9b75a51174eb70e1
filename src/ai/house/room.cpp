/*
 * Searches the graph of rooms, whose edges are each room's connections. GetAvailableRooms yields
 * the neighbours that can be entered right now, and the random step, the random walk and the
 * breadth-first Search are all built on it, so locking a door changes their results from the next
 * call. GetRoomOutOfSight and SearchForRoom both lead into Search and differ in their tests and
 * logging.
 */
#include "ai/house/room.h"

#include <algorithm>
#include <deque>

#include "ai/house/room_connection.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "world/doors/interactable_door.h"
#include "world/interactables/interactable_searchable.h"

ENGINE_REGISTER_TYPE(Room);

namespace {

template <class T>
T* RandomEntry(const std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    // Needs Range to leave out its upper bound: for three entries the index must be 0, 1 or 2.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void Room::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_id", _id);
    a("_type", _type);
    a("_boxCollider", _boxCollider);
    a("_patrolPositions", _patrolPositions);
    a("_ventPositions", _ventPositions);
    a("_roomConnections", _roomConnections);
    a("_visibleRooms", _visibleRooms);
    a("_searchables", _searchables);
    a("_investigationPositions", _investigationPositions);
}

std::vector<Room*> Room::GetAvailableRooms(Actor*) {
    std::vector<Room*> rooms;
    for (auto& ref : _roomConnections) {
        RoomConnection* c = ref.get();
        // Empty connections are skipped; one without a door, or with another kind of interactable,
        // counts as open.
        if (!c) continue;
        // A connection's interactable is always its door.
        if (auto* door = dynamic_cast<Interactable_Door*>(c->doorInteractable.get()); door && door->locked())
            continue;
        rooms.push_back(c->GetNextRoom(this));
    }
    return rooms;
}

Room* Room::GetRandomNextRoom(Actor* actor, bool excludeSecretPassages) {
    std::vector<Room*> rooms = GetAvailableRooms(actor);
    if (excludeSecretPassages)
        std::erase_if(rooms, [](Room* r) { return r->type() == RoomType::SecretPassage; });
    if (rooms.empty()) {
        engine::Log::Info("{}: no passable neighbouring room, staying here", gameObject()->name());
        // Staying put gives the random walk a room to continue from on its next step.
        return this;
    }
    return rooms.size() == 1 ? rooms.front() : RandomEntry(rooms);
}

Room* Room::GetRandomRoomOutOfSight(Actor* actor, bool excludeSecretPassages, int maxSearchSteps) {
    engine::Ref<Room> answer = this;
    Room* reached = this;
    for (int i = 0; i < maxSearchSteps; ++i) {
        reached = reached->GetRandomNextRoom(actor, excludeSecretPassages);
        // Sight is judged from the starting room, not from the room just left. Later hits replace
        // earlier ones: a walk through a seen, an unseen and another seen room returns the middle
        // one.
        if (reached != this && IsRoomOutOfSight(reached)) answer = reached;
    }
    return answer ? answer.get() : reached;
}

Room* Room::GetRoomOutOfSight(Actor*) {
    // Only the visibility test is on, so the room type passed here has no effect.
    return Search(true, false, false, RoomType::Room, Verbosity::Quiet);
}

bool Room::IsRoomOutOfSight(Room* roomToCheck) const {
    // A room that does not list itself counts as out of its own sight, which is why the random
    // walk rules out the starting room separately.
    return std::none_of(_visibleRooms.begin(), _visibleRooms.end(),
                        [roomToCheck](const engine::Ref<Room>& r) { return r.get() == roomToCheck; });
}

Room* Room::SearchForRoom(Actor*, bool checkVisibility, bool checkVents, bool checkRoomType,
                          RoomType checkType) {
    return Search(checkVisibility, checkVents, checkRoomType, checkType, Verbosity::Full);
}

bool Room::DoesRoomHaveVent(Room* roomToCheck) const {
    if (!roomToCheck) return false;
    auto& vents = roomToCheck->ventPositions();
    // Only live handles count, so a list of nothing but empty entries means no vent.
    return std::any_of(vents.begin(), vents.end(), [](const auto& v) { return v; });
}

Room* Room::Search(bool checkVisibility, bool checkVents, bool checkRoomType, RoomType checkType,
                   Verbosity verbosity) {
    const bool full = verbosity == Verbosity::Full;
    // The start is marked as visited from the outset, so it is never tested as a match, and the
    // random pick at the end always has at least one entry.
    std::vector<Room*> visited{this};
    std::deque<Room*> queue{this};
    while (!queue.empty()) {
        Room* head = queue.front();
        // Taking from the front while adding at the back visits rooms by number of connections, so
        // a match is among the nearest in steps.
        queue.pop_front();
        for (Room* room : head->GetAvailableRooms(nullptr)) {
            // Keeps loops in the house from running forever and tests a room reached by two ways
            // just once.
            if (std::find(visited.begin(), visited.end(), room) != visited.end()) continue;
            if (full)
                engine::Log::Info("Checking {} from {}", room->gameObject()->name(), gameObject()->name());
            else
                engine::Log::Info("Checking {}", room->gameObject()->name());
            // Each enabled test overwrites the result of the one before: with visibility and vents
            // both on, a room in plain sight still matches if it has a vent. With no test on,
            // every reachable room is visited and the answer is random.
            bool match = false;
            if (checkVisibility) match = IsRoomOutOfSight(room);
            if (checkVents) match = DoesRoomHaveVent(room);
            if (checkRoomType) match = room->type() == checkType;
            if (match) {
                if (full) engine::Log::Info("Found room: {}", room->gameObject()->name());
                return room;
            }
            visited.push_back(room);
            queue.push_back(room);
        }
    }
    Room* pick = RandomEntry(visited);
    if (full) engine::Log::Info("Random selection: {}", pick->gameObject()->name());
    return pick;
}
