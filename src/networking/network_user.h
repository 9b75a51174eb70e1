#pragma once
// A user of a room, with the shared data other peers see.
#include <string>

#include "networking/network_events.h"
#include "networking/network_object.h"

namespace Orvak::Common::GenericNetworking {

class NetworkUser {
  public:
    NetworkUser(int userID, std::string userName);

    int userID;  // -1: not in a room
    std::string userName;
    bool isMe = false;
    bool isLead = false;
    NetworkObjectPtr userData;
    // Raised with the update itself, not the merged result.
    NetworkObjectEvent receiveUpdateEvent;

    // Sets every key of the update in `userData` (arrays and nested bags replaced whole), then
    // raises the event. No update changes nothing.
    void ReceiveUpdate(const NetworkObjectPtr& newData);
    void CheckIsLead(int leadID) { isLead = leadID == userID; }
    void CheckIsMe(int meID) { isMe = meID == userID; }
    void LeaveRoom() { userID = -1; }
};

}  // namespace Orvak::Common::GenericNetworking
