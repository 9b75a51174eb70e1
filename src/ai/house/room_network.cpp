/*
 * Copies the placed floors, with their rooms and connections, into static lists when the component
 * awakes, and lends those lists out while that component's handle is alive. The room queries do
 * not read the lists: they overlap a small box with the "Room" layer and take the room from the
 * RoomCollider of a hit. The floor lookup does walk the published floors, by height.
 */
#include "ai/house/room_network.h"

#include "actors/framework/actor_player.h"
#include "ai/house/floor.h"
#include "ai/house/room.h"
#include "ai/house/room_collider.h"
#include "ai/house/room_connection.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

ENGINE_REGISTER_TYPE(RoomNetwork);

namespace {

const engine::StaticResetRegistrar g_reset("RoomNetwork", &RoomNetwork::Reset);

// A missing layer gives an empty mask, because a shift by a negative index is undefined; layer 8
// gives 256.
uint32_t RoomMask() {
    int layer = engine::Layers::NameToLayer("Room");
    return layer < 0 ? 0u : 1u << layer;
}

// A null collider, an object without a RoomCollider and an empty room link all give null, so
// callers just go on to the next hit.
Room* RoomOf(engine::Collider* c) {
    auto* rc = c ? c->gameObject()->GetComponent<RoomCollider>() : nullptr;
    return rc ? rc->room() : nullptr;
}

// The result is a reference, so the unpublished case needs a list that outlives the call: one
// static empty vector for each T.
template <class T>
const std::vector<engine::Ref<T>>& WhilePublished(const std::vector<engine::Ref<T>>& list, bool published) {
    static const std::vector<engine::Ref<T>> none;
    return published ? list : none;
}

}  // namespace

void RoomNetwork::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_floors", _floors);
}

// The lists are cleared first, so a new house replaces the old one instead of adding to it. Empty
// handles are dropped, which shifts what follows: {F0, empty, F2} publishes F2 at index 1, and
// that is the index GetFloor returns.
void RoomNetwork::Awake() {
    _publisher = this;
    _publishedFloors.clear();
    _rooms.clear();
    _connections.clear();
    for (auto& f : _floors) {
        Floor* floor = f.get();
        if (!floor) continue;
        _publishedFloors.push_back(f);
        for (auto& r : floor->rooms)
            if (r) _rooms.push_back(r);
        for (auto& c : floor->connections)
            if (c) _connections.push_back(c);
    }
}

const std::vector<engine::Ref<Floor>>& RoomNetwork::floors() {
    return WhilePublished(_publishedFloors, static_cast<bool>(_publisher));
}
const std::vector<engine::Ref<Room>>& RoomNetwork::rooms() {
    return WhilePublished(_rooms, static_cast<bool>(_publisher));
}
const std::vector<engine::Ref<RoomConnection>>& RoomNetwork::connections() {
    return WhilePublished(_connections, static_cast<bool>(_publisher));
}

int RoomNetwork::GetFloor(const glm::vec3& position) {
    int floor = 0;
    auto& list = floors();
    // There is no early exit, so the last floor passed wins. With heights 0, 3 and 6, y = 4 gives
    // 1, while y = 3 gives 0 because the test is strict.
    for (size_t i = 0; i < list.size(); ++i)
        if (Floor* f = list[i].get(); f && position.y > f->height) floor = static_cast<int>(i);
    return floor;
}

Room* RoomNetwork::GetPlayerRoom() {
    Actor* player = Actor_Player::player.get();
    if (!player) {
        engine::Log::Info("Unable to determine player's current room");
        return nullptr;
    }
    engine::Transform* t = player->transform();
    glm::vec3 centre = t->position();
    if (auto* body = player->gameObject()->GetComponent<engine::CharacterController>())
        centre = body->bounds().center;
    auto hits = engine::Physics::OverlapBox(centre, glm::vec3(0.25f), t->rotation(), RoomMask(),
                                            engine::QueryTriggerInteraction::Collide);
    engine::Log::Info("Found {}Room Results", hits.size());
    for (auto* c : hits) {
        if (Room* room = RoomOf(c)) {
            engine::Log::Info("Player is in {}", room->gameObject()->name());
            return room;
        }
    }
    engine::Log::Info("Unable to determine player's current room");
    return nullptr;
}

Room* RoomNetwork::GetRoomFromPosition(const glm::vec3& position) {
    auto hits = engine::Physics::OverlapBox(position, glm::vec3(0.5f), glm::quat(1, 0, 0, 0), RoomMask(),
                                            engine::QueryTriggerInteraction::Collide);
    // No hit at all is logged; hits that lead to no room end in a silent null below.
    if (hits.empty()) {
        engine::Log::Info("Unable to determine current room");
        return nullptr;
    }
    for (auto* c : hits) {
        if (Room* room = RoomOf(c)) {
            engine::Log::Info("Current room is {}", room->gameObject()->name());
            return room;
        }
    }
    return nullptr;
}

Room* RoomNetwork::GetClosestRoomWithVent(const glm::vec3& position) {
    Room* from = GetRoomFromPosition(position);
    return from ? from->SearchForRoom(nullptr, false, true, false, Room::RoomType::Room) : nullptr;
}

// Statics outlive the scene, so the publisher and the lists are emptied together.
void RoomNetwork::Reset() {
    _publisher = nullptr;
    _publishedFloors.clear();
    _rooms.clear();
    _connections.clear();
}
