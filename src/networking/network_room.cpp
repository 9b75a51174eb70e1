/*
 * Keeps a room's user list in step with joins and leaves and raises the matching event after each
 * change. The list is shared with whoever passed it to SetUsers, so edits here show there too.
 */
#include "networking/network_room.h"

#include <algorithm>

#include "engine/core/log.h"
#include "networking/network_user.h"

namespace Orvak::Common::GenericNetworking {

// Both bags start empty but non-null; `roomUsers` stays null until SetUsers.
NetworkRoom::NetworkRoom(int id, std::string name)
    : roomID(id),
      roomName(std::move(name)),
      publicParameters(std::make_shared<NetworkObject>()),
      privateParameters(std::make_shared<NetworkObject>()) {}

NetworkUserPtr NetworkRoom::GetUserByID(int id) const {
    if (!roomUsers) return nullptr;
    for (auto& user : *roomUsers)
        if (user && user->userID == id) return user;
    return nullptr;
}

void NetworkRoom::UserJoin(const NetworkUserPtr& user) {
    if (!user) {
        engine::Log::Warning("Room \"{}\" ({}): no user to add", roomName, roomID);
        return;
    }
    if (!roomUsers) {
        engine::Log::Warning("Room \"{}\" ({}) has no user list: a joining user was not added", roomName,
                             roomID);
        return;
    }
    // No check for duplicates: a user who joins twice is listed twice and the event is raised
    // twice.
    roomUsers->push_back(user);
    userJoinEvent.Invoke(user);
}

void NetworkRoom::UserLeave(const NetworkUserPtr& user) {
    if (!user) {
        engine::Log::Warning("Room \"{}\" ({}): no user to remove", roomName, roomID);
        return;
    }
    if (roomUsers) {
        // Matches by handle, not by id: a different NetworkUser object with the same userID is not
        // removed.
        auto it = std::find(roomUsers->begin(), roomUsers->end(), user);
        if (it != roomUsers->end()) roomUsers->erase(it);
    }
    // Raised even when the user was not listed or the room has no list.
    userLeaveEvent.Invoke(user);
}

}  // namespace Orvak::Common::GenericNetworking
