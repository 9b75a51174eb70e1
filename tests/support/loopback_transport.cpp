/*
 * Plays the far side of the networking hub inside the process. Request handlers do their
 * bookkeeping at once and wrap the reply in a closure, which Answer either runs on the spot or
 * queues for Update in the next frame. Replies and the messages a test injects share that one
 * queue, so they come out in the order they went in.
 */
#include "support/loopback_transport.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace quarb_test {

using namespace Orvak::Common::GenericNetworking;

LoopbackTransport* LoopbackTransport::Create() {
    return engine::GameObject::Create("LoopbackTransport")->AddComponent<LoopbackTransport>();
}

void LoopbackTransport::Awake() {
    Networking::sendConnectRequestEvent().AddListener(this, &LoopbackTransport::OnConnectRequest);
    Networking::sendDisconnectRequestEvent().AddListener(this, &LoopbackTransport::OnDisconnectRequest);
    Networking::sendRoomListRequestEvent().AddListener(this, &LoopbackTransport::OnRoomListRequest);
    Networking::sendRoomJoinRequestEvent().AddListener(this, &LoopbackTransport::OnRoomJoinRequest);
    Networking::sendRoomLeaveRequestEvent().AddListener(this, &LoopbackTransport::OnRoomLeaveRequest);
    Networking::sendCustomRequestEvent().AddListener(this, &LoopbackTransport::OnCustomRequest);
}

// Must mirror Awake pair by pair: a listener left behind would keep a static event pointing at a
// destroyed component.
void LoopbackTransport::OnDestroy() {
    Networking::sendConnectRequestEvent().RemoveListener(this, &LoopbackTransport::OnConnectRequest);
    Networking::sendDisconnectRequestEvent().RemoveListener(this, &LoopbackTransport::OnDisconnectRequest);
    Networking::sendRoomListRequestEvent().RemoveListener(this, &LoopbackTransport::OnRoomListRequest);
    Networking::sendRoomJoinRequestEvent().RemoveListener(this, &LoopbackTransport::OnRoomJoinRequest);
    Networking::sendRoomLeaveRequestEvent().RemoveListener(this, &LoopbackTransport::OnRoomLeaveRequest);
    Networking::sendCustomRequestEvent().RemoveListener(this, &LoopbackTransport::OnCustomRequest);
}

void LoopbackTransport::Update() {
    // Responses may raise new requests, which are answered in a later frame.
    std::vector<Pending> due;
    auto now = engine::Time::frameCount();
    // Moves due responses to the back, keeping the order within both groups. One queued in frame
    // 10 has dueFrame 11: in frame 10 it stays, as 11 > 10, and in frame 11 it goes. They leave
    // pending_ before any runs, because a response that raises a request appends to pending_ and
    // could invalidate iterators into it.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.dueFrame > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due)
        p.response();
}

void LoopbackTransport::Answer(std::function<void()> response) {
    // An immediate reply runs inside the request's own Invoke, before the requester gets control
    // back, and overtakes replies already queued.
    if (immediate) {
        response();
        return;
    }
    pending_.push_back({engine::Time::frameCount() + 1, std::move(response)});
}

NetworkRoomPtr LoopbackTransport::AddRoom(int roomID, const std::string& roomName, int otherUsers) {
    auto room = std::make_shared<NetworkRoom>(roomID, roomName);
    auto users = std::make_shared<NetworkUserList>();
    for (int i = 0; i < otherUsers; ++i) {
        // Ids count on across rooms: two rooms with two others each get 1000, 1001 and 1002, 1003.
        int id = nextOtherUserID_++;
        users->push_back(std::make_shared<NetworkUser>(id, "Other " + std::to_string(id)));
    }
    room->SetUsers(users);
    rooms.push_back(room);
    return room;
}

void LoopbackTransport::OnConnectRequest() {
    ++connectRequests;
    auto user = std::make_shared<NetworkUser>(nextUserID_++, "Loopback");
    user->CheckIsMe(user->userID);
    me_ = user;
    Answer([user] { Networking::connectResponseEvent().Invoke(user); });
}

void LoopbackTransport::OnDisconnectRequest() {
    Disconnect("requested");
}

void LoopbackTransport::OnRoomListRequest() {
    ++roomListRequests;
    // Copied now, so a room added before the reply goes out is not in it; the room objects
    // themselves are shared.
    auto list = rooms;
    Answer([list] { Networking::roomListResponseEvent().Invoke(list); });
}

void LoopbackTransport::OnRoomJoinRequest(NetworkRoomPtr room) {
    // A null room is recorded too, but gets no answer.
    joinRequests.push_back(room);
    if (!room) return;
    if (!room->roomUsers) room->SetUsers(std::make_shared<NetworkUserList>());
    auto& users = *room->roomUsers;
    // Compares pointers, so joining twice on one connection adds the user once.
    if (me_ && std::find(users.begin(), users.end(), me_) == users.end()) users.push_back(me_);
    // The first user leads: user 1 joining 1000 and 1001 gives 1000, 1001, 1 with 1000 as lead,
    // while in an empty room the joining user leads. The -1 is for a list still empty because
    // nobody has connected.
    int lead = users.empty() ? -1 : users.front()->userID;
    for (auto& u : users) {
        u->CheckIsLead(lead);
        if (me_) u->CheckIsMe(me_->userID);
    }
    Answer([room] { Networking::joinRoomResponseEvent().Invoke(room); });
}

void LoopbackTransport::OnRoomLeaveRequest() {
    Leave();
}

void LoopbackTransport::OnCustomRequest(NetworkMessagePtr message) {
    sent_.push_back({message, engine::Time::frameCount(), engine::Time::timeAsDouble()});
    if (echo) Receive(message);
}

std::vector<std::string> LoopbackTransport::sentIDs() const {
    std::vector<std::string> ids;
    for (auto& s : sent_)
        ids.push_back(s.message->messageID);
    return ids;
}

void LoopbackTransport::Receive(NetworkMessagePtr message) {
    Answer([message] { Networking::customMessageResponseEvent().Invoke(message); });
}

void LoopbackTransport::Disconnect(std::string reason) {
    Answer([reason] { Networking::disconnectResponseEvent().Invoke(reason); });
}

// Only the response is raised; me_ and the rooms' user lists stay as they are.
void LoopbackTransport::Leave() {
    Answer([] { Networking::leaveRoomResponseEvent().Invoke(); });
}

}  // namespace quarb_test
