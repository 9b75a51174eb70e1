#pragma once
// A room: its users and the parameters shared with them.
#include <string>

#include "networking/network_events.h"
#include "networking/network_object.h"

namespace Orvak::Common::GenericNetworking {

class NetworkRoom {
  public:
    NetworkRoom(int roomID, std::string roomName);

    int roomID;
    std::string roomName;
    // No list comes with the room: the transport hands one in through SetUsers.
    std::shared_ptr<NetworkUserList> roomUsers;
    NetworkObjectPtr publicParameters;
    NetworkObjectPtr privateParameters;
    UserEvent userJoinEvent;
    UserEvent userLeaveEvent;

    // The first user with that id, or none (also when the room has no list).
    NetworkUserPtr GetUserByID(int id) const;
    // Shares the caller's list.
    void SetUsers(std::shared_ptr<NetworkUserList> users) { roomUsers = std::move(users); }
    // Appends and raises the join event; a room without a list is left as it is, with a warning.
    void UserJoin(const NetworkUserPtr& user);
    // Removes the first occurrence, if any, and raises the leave event.
    void UserLeave(const NetworkUserPtr& user);
};

}  // namespace Orvak::Common::GenericNetworking
