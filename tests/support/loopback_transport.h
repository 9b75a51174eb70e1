#pragma once
// A transport for tests of the networking layer: it hears the hub's six request events and
// answers through its response events in a later frame, as a network would (or at once, with
// `immediate`). Connect gives a user with a fresh id; the room list is what the test
// configures; a join gives that room with its users and this client's user; custom requests
// are recorded with their frame and game time and can come back as incoming messages.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "networking/networking.h"

namespace quarb_test {

class LoopbackTransport : public engine::Behaviour {
    ENGINE_TYPE(LoopbackTransport, engine::Behaviour)
  public:
    using NetworkMessagePtr = Orvak::Common::GenericNetworking::NetworkMessagePtr;
    using NetworkRoomPtr = Orvak::Common::GenericNetworking::NetworkRoomPtr;
    using NetworkUserPtr = Orvak::Common::GenericNetworking::NetworkUserPtr;

    struct Sent {
        NetworkMessagePtr message;
        int64_t frame;
        double time;  // scaled seconds
    };

    // On a new object of the active scene, listening to the hub's requests.
    static LoopbackTransport* Create();

    // Answer in the frame of the request instead of the next one.
    bool immediate = false;
    // Custom requests come back as incoming messages.
    bool echo = false;
    // The rooms the list request answers with.
    std::vector<NetworkRoomPtr> rooms;

    // A room of the list with users already in it (ids from 1000 on, the first one leads).
    NetworkRoomPtr AddRoom(int roomID, const std::string& roomName, int otherUsers = 0);

    // Raises the responses as the network would on its own.
    void Receive(NetworkMessagePtr message);
    void Disconnect(std::string reason);
    void Leave();

    const std::vector<Sent>& sent() const { return sent_; }
    std::vector<std::string> sentIDs() const;
    int connectRequests = 0;
    int roomListRequests = 0;
    std::vector<NetworkRoomPtr> joinRequests;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void OnConnectRequest();
    void OnDisconnectRequest();
    void OnRoomListRequest();
    void OnRoomJoinRequest(NetworkRoomPtr room);
    void OnRoomLeaveRequest();
    void OnCustomRequest(NetworkMessagePtr message);
    void Answer(std::function<void()> response);

    struct Pending {
        int64_t dueFrame;
        std::function<void()> response;
    };
    std::vector<Pending> pending_;
    std::vector<Sent> sent_;
    NetworkUserPtr me_;
    int nextUserID_ = 1;
    int nextOtherUserID_ = 1000;
};

}  // namespace quarb_test
