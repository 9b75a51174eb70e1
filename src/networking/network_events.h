#pragma once
// The records of the networking layer travel by shared handle, and the events that carry them.
#include <memory>
#include <vector>

#include "common/utility/secure_event.h"
#include "networking/multicast_event.h"

namespace Orvak::Common::GenericNetworking {

class NetworkObject;
class NetworkMessage;
class NetworkUser;
class NetworkRoom;

using NetworkObjectPtr = std::shared_ptr<NetworkObject>;
using NetworkMessagePtr = std::shared_ptr<NetworkMessage>;
using NetworkUserPtr = std::shared_ptr<NetworkUser>;
using NetworkRoomPtr = std::shared_ptr<NetworkRoom>;
using NetworkUserList = std::vector<NetworkUserPtr>;
using NetworkRoomList = std::vector<NetworkRoomPtr>;

// These refuse a listener already registered.
class NetworkObjectEvent : public Utility::SecureEvent<NetworkObjectPtr> {};
class NetworkMessageEvent : public Utility::SecureEvent<NetworkMessagePtr> {};
class RoomEvent : public Utility::SecureEvent<NetworkRoomPtr> {};
class RoomListEvent : public Utility::SecureEvent<NetworkRoomList> {};

// These take every registration.
class UserEvent : public MulticastEvent<NetworkUserPtr> {};
class NetworkUserStateEvent : public MulticastEvent<NetworkUserPtr, NetworkObjectPtr> {};

}  // namespace Orvak::Common::GenericNetworking
