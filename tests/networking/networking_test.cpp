/*
 * Runs the static Networking layer against a loopback transport that records requests and plays
 * the server's part. Connecting leads to a room list request, then to joining the first room, with
 * answers arriving in later frames unless the transport is set to immediate. Outgoing messages go
 * out directly, through the paced global queue or as a list with pauses, and incoming ones reach
 * handlers registered by message id. Time advances by frames, 60 to a second, so pacing is checked
 * in exact frame counts. What handlers heard is gathered in a global list, and logging is read
 * from the captured lines.
 */
#include "networking/networking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"
#include "support/loopback_transport.h"

using namespace Orvak::Common::GenericNetworking;

namespace {

NetworkMessagePtr Message(const std::string& id) {
    return std::make_shared<NetworkMessage>(id);
}

// Global because StaticHandler is a plain function without access to the fixture; SetUp clears it
// so that tests do not see each other's entries.
std::vector<std::string> g_received;

void StaticHandler(NetworkMessagePtr m) {
    g_received.push_back("static " + m->messageID);
}

class Handler : public engine::Behaviour {
    ENGINE_TYPE(Handler, engine::Behaviour)
  public:
    void OnMessage(NetworkMessagePtr m) { g_received.push_back(name() + " " + m->messageID); }
    // Registers under the id that is being dispatched, so the handlers of that id change while
    // they are being called.
    void OnMessageAddsAnother(NetworkMessagePtr m) {
        g_received.push_back("adder " + m->messageID);
        Networking::AddCustomMessageReceiver(m->messageID, &StaticHandler);
    }
};

class NetworkingTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_received.clear();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        Frames(1);  // the first frame has no length
        transport = quarb_test::LoopbackTransport::Create();
        // Capture begins last, so lines logged while the engine and scene start do not enter the
        // counts.
        engine::Log::StartCapture();
    }
    void TearDown() override {
        // Ends the capture before the engine goes down, in the reverse order of SetUp.
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }
    Handler* MakeHandler(const char* name) {
        auto* h = engine::GameObject::Create(name)->AddComponent<Handler>();
        // The component's own name is what OnMessage writes in front of the message id, so it
        // tells the handlers apart in g_received.
        h->setName(name);
        return h;
    }
    // Connects and joins the first room of the list (two frames of network latency per step).
    void ConnectAndJoin() {
        Networking::Connect();
        // The first frame brings the user, the second the room list and the third the join, so
        // three are needed. Callers run InitializeNetwork and add a room beforehand.
        Frames(3);
    }
    std::vector<int64_t> SentFrames() const {
        std::vector<int64_t> frames;
        for (auto& s : transport->sent())
            frames.push_back(s.frame);
        return frames;
    }
    // Numbered from 0: Ids(3) gives m0, m1, m2.
    static std::vector<std::string> Ids(int n, const char* prefix = "m") {
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(prefix + std::to_string(i));
        return ids;
    }

    quarb_test::LoopbackTransport* transport = nullptr;
};

TEST_F(NetworkingTest, ConnectListJoinLeaveAndDisconnect) {
    int initialized = 0;
    int tag = 0;
    // Has to be registered before InitializeNetwork, which raises the event within the call.
    Networking::initializeResponseEvent().AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(&tag, &tag, [&] { ++initialized; }));
    Networking::InitializeNetwork();
    EXPECT_EQ(initialized, 1);
    // Two users are already in this room, the first with id 1000 as lead. Together with the own
    // user, id 1, the list holds 3 after the join.
    auto lobby = transport->AddRoom(7, "Lobby", 2);
    transport->AddRoom(8, "Other");

    Networking::Connect();
    EXPECT_EQ(transport->connectRequests, 1);
    EXPECT_EQ(Networking::myUser(), nullptr);  // the answer comes in a later frame
    Frames(1);
    ASSERT_NE(Networking::myUser(), nullptr);
    EXPECT_EQ(Networking::myUser()->userID, 1);
    // The room list is requested in the same frame that delivers the user, with no further call
    // from the test.
    EXPECT_EQ(transport->roomListRequests, 1);
    // Having a user is not enough; the flag turns true with the join.
    EXPECT_FALSE(Networking::connected());
    Frames(1);
    ASSERT_EQ(transport->joinRequests.size(), 1u);
    EXPECT_EQ(transport->joinRequests[0], lobby);  // the first room of the list
    Frames(1);
    EXPECT_TRUE(Networking::connected());
    EXPECT_EQ(Networking::myRoom(), lobby);
    EXPECT_EQ(engine::Log::CapturedCount("Room joined!"), 1);
    ASSERT_EQ(lobby->roomUsers->size(), 3u);
    EXPECT_TRUE(lobby->GetUserByID(1)->isMe);
    EXPECT_FALSE(lobby->GetUserByID(1000)->isMe);
    EXPECT_TRUE(lobby->GetUserByID(1000)->isLead);

    transport->Leave();
    Frames(1);
    EXPECT_EQ(Networking::myRoom(), nullptr);
    // The user object survives a leave and only loses its id, whereas a disconnect, further down,
    // removes it altogether.
    EXPECT_EQ(Networking::myUser()->userID, -1);
    EXPECT_TRUE(lobby->roomUsers->empty());
    EXPECT_TRUE(Networking::connected());  // stays set after a leave
    // The pacing runs on after a leave.
    Networking::AddToGlobalCustomMessageQueue(Message("after leave"));
    Frames(3);
    EXPECT_EQ(transport->sentIDs(), std::vector<std::string>{"after leave"});

    for (auto& id : Ids(5))
        Networking::AddToGlobalCustomMessageQueue(Message(id));
    // Delivers the disconnect within the call, so the five queued messages are dropped before a
    // frame could send one.
    transport->immediate = true;
    transport->Disconnect("gone");
    EXPECT_EQ(Networking::myUser(), nullptr);
    EXPECT_FALSE(Networking::connected());
    EXPECT_EQ(Networking::globalCustomMessageQueueCount(), 0u);
    // Ten frames would be enough for at least three messages at one every three frames; the count
    // stays at the one sent before.
    Frames(10);
    EXPECT_EQ(transport->sent().size(), 1u);
}

TEST_F(NetworkingTest, UnexpectedResponses) {
    Networking::InitializeNetwork();
    Networking::Connect();  // no rooms configured
    Frames(3);
    EXPECT_TRUE(engine::Log::CapturedContains("no room to join"));
    EXPECT_TRUE(transport->joinRequests.empty());
    EXPECT_FALSE(Networking::connected());

    // A leave with a user but no room, and with neither: logged, what exists is cleared.
    transport->immediate = true;
    engine::Log::ClearCapture();
    transport->Leave();
    EXPECT_EQ(Networking::myUser()->userID, -1);
    // The first leave had a user but no room. Removing the user sets up the second case, and both
    // log the same line, hence 2.
    Networking::SetUser(nullptr);
    transport->Leave();
    EXPECT_EQ(engine::Log::CapturedCount("leave response without a joined room or a user"), 2);

    // Responses carrying nothing are logged and ignored.
    engine::Log::ClearCapture();
    Networking::connectResponseEvent().Invoke(nullptr);
    Networking::joinRoomResponseEvent().Invoke(nullptr);
    Networking::customMessageResponseEvent().Invoke(nullptr);
    // A list whose single entry is null is treated like a response without content: one log line
    // and no join request.
    Networking::roomListResponseEvent().Invoke(NetworkRoomList{nullptr});
    EXPECT_EQ(Networking::myUser(), nullptr);
    EXPECT_EQ(Networking::myRoom(), nullptr);
    // One line for each of the four responses above.
    EXPECT_EQ(engine::Log::Captured().size(), 4u);
    EXPECT_TRUE(transport->joinRequests.empty());
}

TEST_F(NetworkingTest, InitialisingTwiceHandlesEachResponseOnce) {
    Networking::InitializeNetwork();
    Networking::InitializeNetwork();
    transport->AddRoom(1, "Lobby");
    ConnectAndJoin();
    EXPECT_EQ(transport->roomListRequests, 1);
    EXPECT_EQ(transport->joinRequests.size(), 1u);
    EXPECT_EQ(engine::Log::CapturedCount("Room joined!"), 1);

    // Once raised, the static handlers have left the duplicate guard: initialising again must
    // still leave one of each.
    Networking::InitializeNetwork();
    // A second full round after the repeated initialisation: the totals go from 1 to 2, where a
    // doubled handler would bring them to 3.
    transport->Disconnect("again");
    Frames(1);
    ConnectAndJoin();
    EXPECT_EQ(transport->roomListRequests, 2);
    EXPECT_EQ(transport->joinRequests.size(), 2u);
    EXPECT_EQ(engine::Log::CapturedCount("Room joined!"), 2);

    // One debug routine: one line a second.
    Networking::_showMessagesPerSecond = true;
    // 120 frames are two seconds, so one routine logs two lines; a routine started by every
    // InitializeNetwork call would log more.
    Frames(120);
    EXPECT_EQ(engine::Log::CapturedCount("Messages in the last second: "), 2);
}

TEST_F(NetworkingTest, HandlersPerMessageID) {
    Networking::InitializeNetwork();
    auto* a = MakeHandler("a");
    auto* b = MakeHandler("b");
    auto* gone = MakeHandler("gone");
    Networking::AddCustomMessageReceiver("hit", a, &Handler::OnMessage);
    Networking::AddCustomMessageReceiver("hit", a, &Handler::OnMessage);  // kept once
    Networking::AddCustomMessageReceiver("hit", b, &Handler::OnMessage);
    Networking::AddCustomMessageReceiver("hit", gone, &Handler::OnMessage);
    Networking::AddCustomMessageReceiver("miss", &StaticHandler);
    // Static handlers are guarded against duplicates as well: one "static miss" is expected
    // despite two registrations.
    Networking::AddCustomMessageReceiver("miss", &StaticHandler);
    // Destroyed after registering and before the message arrives, so its entry must be skipped
    // without disturbing a and b.
    engine::Object::Destroy(gone->gameObject());
    Frames(1);

    transport->Receive(Message("hit"));
    transport->Receive(Message("miss"));
    transport->Receive(Message("nobody"));  // no handlers: ignored
    Frames(1);
    std::sort(g_received.begin(), g_received.end());  // handler order is not defined
    EXPECT_EQ(g_received, (std::vector<std::string>{"a hit", "b hit", "static miss"}));

    // A handler may add handlers while a message is dispatched; they hear the next message.
    g_received.clear();
    Networking::AddCustomMessageReceiver("grow", a, &Handler::OnMessageAddsAnother);
    // Sent messages now come back as received ones, so SendCustomMessage reaches the handlers
    // registered here.
    transport->echo = true;
    Networking::SendCustomMessage(Message("grow"));
    Frames(1);
    EXPECT_EQ(g_received, std::vector<std::string>{"adder grow"});
    Networking::SendCustomMessage(Message("grow"));
    Frames(1);
    std::sort(g_received.begin(), g_received.end());
    // The list was not cleared in between: one "adder grow" is from the first message, the other
    // two entries from the second. Adding StaticHandler again during the second dispatch changes
    // nothing.
    EXPECT_EQ(g_received, (std::vector<std::string>{"adder grow", "adder grow", "static grow"}));
}

TEST_F(NetworkingTest, TheQueueSendsAtMostOneMessageEvery50Milliseconds) {
    const auto ids = Ids(20);
    for (auto& id : ids)
        Networking::AddToGlobalCustomMessageQueue(Message(id));
    Networking::StartGlobalCustomMessageQueue();  // the first leaves at once
    EXPECT_EQ(transport->sent().size(), 1u);
    // Twenty messages have 19 gaps of 3 frames, 57 in all, so 60 frames see the last one out.
    Frames(60);
    EXPECT_EQ(transport->sentIDs(), ids);
    auto& sent = transport->sent();
    for (size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].frame - sent[i - 1].frame, 3) << i;  // 0.05 s at 60 frames a second
        EXPECT_GE(sent[i].time - sent[i - 1].time, 0.05 - 1e-6) << i;
    }
    // Bounds the pace from the other side: 19 gaps of 0.05 s are 0.95 s, and one more frame per
    // gap would exceed the limit.
    EXPECT_LE(sent.back().time - sent.front().time, 1.0);
}

TEST_F(NetworkingTest, StartingStoppingAndPausingTheQueue) {
    const auto ids = Ids(6);
    for (auto& id : ids)
        Networking::AddToGlobalCustomMessageQueue(Message(id));
    Networking::StartGlobalCustomMessageQueue();
    Frames(3);
    // m0 left on starting and m1 three frames later.
    EXPECT_EQ(transport->sent().size(), 2u);
    Networking::StartGlobalCustomMessageQueue();  // a restart keeps the queue, and sends at once
    // m2 goes out within the restart without waiting for the rest of the running interval, which
    // leaves m3 to m5 for the next checks.
    EXPECT_EQ(transport->sent().size(), 3u);
    // False keeps the unsent messages in the queue; true, used at the end of this test, discards
    // them.
    Networking::StopGlobalCustomMessageQueue(false);
    EXPECT_EQ(Networking::globalCustomMessageQueueCount(), 3u);
    Frames(10);
    EXPECT_EQ(transport->sent().size(), 3u);

    engine::Time::setTimeScale(0.0f);  // holds them
    // Starting still sends m3 at once, but the wait after it follows scaled time, so 30 frames at
    // scale zero release nothing more.
    Networking::StartGlobalCustomMessageQueue();
    Frames(30);
    EXPECT_EQ(transport->sent().size(), 4u);
    engine::Time::setTimeScale(1.0f);
    // With time running again, m4 and m5 need 3 frames each.
    Frames(6);
    EXPECT_EQ(transport->sentIDs(), ids);

    Networking::AddToGlobalCustomMessageQueue(Message("dropped"));
    // Stopped before a frame passes, so the message is discarded unsent and the restart below
    // finds an empty queue.
    Networking::StopGlobalCustomMessageQueue(true);
    EXPECT_EQ(Networking::globalCustomMessageQueueCount(), 0u);
    Networking::StartGlobalCustomMessageQueue();
    Frames(6);
    EXPECT_EQ(transport->sentIDs(), ids);
}

TEST_F(NetworkingTest, AListIsSentWithAPauseAfterEachMessage) {
    std::vector<NetworkMessagePtr> list = {Message("a"), Message("b"), Message("c")};
    // The first message goes out within this call, in the current frame, and the routine keeps its
    // own copy of the list.
    auto routine = Networking::ExecuteCustomMessageQueue(list, 0.1f);
    list.push_back(Message("d"));  // later changes to the caller's list do not count
    list.erase(list.begin());
    int64_t start = engine::Time::frameCount();
    Frames(40);
    EXPECT_EQ(transport->sentIDs(), (std::vector<std::string>{"a", "b", "c"}));
    // A pause of 0.1 s is 6 frames, so the messages leave at start, start + 6 and start + 12.
    EXPECT_EQ(SentFrames(), (std::vector<int64_t>{start, start + 6, start + 12}));
    EXPECT_FALSE(routine.running());

    auto second = Networking::ExecuteCustomMessageQueue({Message("x")}, 0.1f);
    // One frame short of the 6 that the pause takes, so the routine must still be waiting here.
    Frames(5);
    EXPECT_TRUE(second.running());  // it also waits after the last message
    Frames(1);
    EXPECT_FALSE(second.running());
}

TEST_F(NetworkingTest, DebugLines) {
    Networking::InitializeNetwork();
    for (auto& id : Ids(3, "off"))
        Networking::SendCustomMessage(Message(id));
    Frames(60);
    EXPECT_EQ(engine::Log::CapturedCount("Messages"), 0);  // nothing logged with the flags off

    // Nothing was counted while the flags were off.
    Networking::SendCustomMessage(Message("before"));
    Networking::_showMessagesPerSecond = true;
    Networking::_showMessages = true;
    Networking::SendCustomMessage(Message("a"));
    auto b = Message("b");
    b->parameters->ints.Set("n", 2);
    Networking::SendCustomMessage(b);
    Frames(60);
    EXPECT_EQ(engine::Log::CapturedCount("Messages in the last second: 2"), 1);
    // The short form lists the ids alone, each followed by a comma and a space, even though b
    // carries a parameter.
    EXPECT_EQ(engine::Log::CapturedCount("Messages: a, b, "), 1);

    // Takes the place of the short form although _showMessages is still on: the line now holds the
    // whole text of the message and a line break.
    Networking::_showFullMessages = true;
    Networking::SendCustomMessage(b);
    Frames(60);
    EXPECT_EQ(engine::Log::CapturedCount("Messages in the last second: 1"), 1);
    EXPECT_EQ(engine::Log::CapturedCount("Messages: b: Ints: [\"n\", 2] \n"), 1);

    Frames(60);  // an empty second
    // The count is logged for a second without messages too, and starts from zero again after each
    // line.
    EXPECT_EQ(engine::Log::CapturedCount("Messages in the last second: 0"), 1);
}

}  // namespace
