/*
 * Checks the user and room records and the events they raise, down to which object an event
 * carries and whether it is raised at all. Users hold a data bag that updates are merged into,
 * while a room works on a user list it shares with its caller. The last fixture runs one generic
 * check over the event kinds, registering the same component method twice and then raising after
 * listeners have been destroyed. That check needs the engine and its frames; the record tests do
 * without them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "networking/network_message.h"
#include "networking/network_room.h"
#include "networking/network_user.h"
#include "support/engine_fixture.h"

using namespace Orvak::Common::GenericNetworking;

namespace {

// The name follows from the id, as in "User 2", so the event log of the room test can tell users
// apart by name.
NetworkUserPtr User(int id) {
    return std::make_shared<NetworkUser>(id, "User " + std::to_string(id));
}

TEST(NetworkUserTest, AnUpdateReplacesArraysAndBagsWholeAndItsEventCarriesTheUpdate) {
    auto user = User(3);
    // The old array and bag are held here as well, so they outlive their replacement and can be
    // inspected after the update.
    auto oldArray = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
    auto oldBag = std::make_shared<NetworkObject>();
    oldBag->ints.Set("deep", 1);
    user->userData->ints.Set("keep", 1);
    user->userData->intArrays.Set("a", oldArray);
    user->userData->networkObjects.Set("n", oldBag);

    auto update = std::make_shared<NetworkObject>();
    auto newArray = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{9});
    auto newBag = std::make_shared<NetworkObject>();
    update->intArrays.Set("a", newArray);
    update->networkObjects.Set("n", newBag);
    // "keep" exists on both sides and must go from 1 to 5, since an update overrides existing
    // values; "new" exists in the update only and must be added.
    update->ints.Set("keep", 5);
    update->bools.Set("new", true);

    std::vector<NetworkObjectPtr> received;
    int tag = 0;
    user->receiveUpdateEvent.AddListener(
        NetworkObjectEvent::Bind(&tag, &tag, [&](NetworkObjectPtr o) { received.push_back(o); }));
    user->ReceiveUpdate(update);

    // Compares pointers, not contents: the user's data now holds the update's own array and bag,
    // and "deep" has gone with the old bag.
    EXPECT_EQ(*user->userData->intArrays.Find("a"), newArray);
    EXPECT_EQ(*user->userData->networkObjects.Find("n"), newBag);
    EXPECT_EQ(*user->userData->ints.Find("keep"), 5);
    EXPECT_TRUE(*user->userData->bools.Find("new"));
    EXPECT_EQ(oldArray->size(), 2u);  // replaced, not merged into
    ASSERT_EQ(received.size(), 1u);
    // Listeners get the update as it came in, not the merged user data, so they can tell what was
    // sent.
    EXPECT_EQ(received[0], update);

    user->ReceiveUpdate(nullptr);  // no update: nothing changes, no event
    EXPECT_EQ(received.size(), 1u);
}

TEST(NetworkUserTest, LeadMeAndLeave) {
    struct Case {
        int userID, otherID;
        bool expected;
    };
    // The pair of -1 shows that the check is plain equality, with no exception for the id that
    // LeaveRoom assigns.
    for (auto c : std::vector<Case>{{3, 3, true}, {3, 4, false}, {-1, -1, true}}) {
        auto user = User(c.userID);
        user->CheckIsLead(c.otherID);
        user->CheckIsMe(c.otherID);
        EXPECT_EQ(user->isLead, c.expected) << c.userID << " " << c.otherID;
        EXPECT_EQ(user->isMe, c.expected) << c.userID << " " << c.otherID;
    }
    auto user = User(3);
    // Starts from true to show that the check assigns the flag both ways: comparing 3 with 4 has
    // to clear it.
    user->isLead = true;
    user->CheckIsLead(4);
    EXPECT_FALSE(user->isLead);
    user->LeaveRoom();
    EXPECT_EQ(user->userID, -1);
}

TEST(NetworkRoomTest, UsersJoinAndLeaveTheSharedList) {
    NetworkRoom room(7, "Lobby");
    std::vector<std::string> events;
    int tag = 0;
    room.userJoinEvent.AddListener(
        UserEvent::Bind(&tag, &tag, [&](NetworkUserPtr u) { events.push_back("join " + u->userName); }));
    room.userLeaveEvent.AddListener(
        UserEvent::Bind(&tag, &tag, [&](NetworkUserPtr u) { events.push_back("leave " + u->userName); }));

    auto list = std::make_shared<NetworkUserList>();
    room.SetUsers(list);
    auto a = User(1);
    auto b = User(2);
    // Added behind the room's back and after SetUsers, so finding it proves that the list is
    // shared. No join event is raised for this user.
    list->push_back(a);  // the caller's list is the room's
    EXPECT_EQ(room.GetUserByID(1), a);

    room.UserJoin(b);
    // Joining does not look for duplicates: the list becomes 1, 2, 2 and the event is raised
    // again.
    room.UserJoin(b);
    EXPECT_EQ(list->size(), 3u);
    room.UserLeave(b);  // the first occurrence only
    EXPECT_EQ(list->size(), 2u);
    // One of the two entries for user 2 is left, so the lookup still succeeds.
    EXPECT_EQ(room.GetUserByID(2), b);
    room.UserLeave(User(9));  // absent: removes nothing, still raises
    EXPECT_EQ(list->size(), 2u);
    EXPECT_EQ(room.GetUserByID(9), nullptr);
    EXPECT_EQ(events,
              (std::vector<std::string>{"join User 2", "join User 2", "leave User 2", "leave User 9"}));
}

TEST(NetworkRoomTest, ARoomWithoutAUserList) {
    // Until SetUsers is called the room has no list at all, which is a different state from an
    // empty list.
    NetworkRoom room(5, "Empty");
    int joins = 0, leaves = 0;
    int tag = 0;
    room.userJoinEvent.AddListener(UserEvent::Bind(&tag, &tag, [&](NetworkUserPtr) { ++joins; }));
    room.userLeaveEvent.AddListener(UserEvent::Bind(&tag, &tag, [&](NetworkUserPtr) { ++leaves; }));
    engine::Log::StartCapture();
    EXPECT_EQ(room.GetUserByID(1), nullptr);
    // Leaving without a list still raises its event and logs nothing.
    room.UserLeave(User(1));
    // Joining without a list neither creates one nor raises the event. It is the one call of the
    // three that logs, hence the single warning naming the room.
    room.UserJoin(User(1));
    auto lines = engine::Log::StopCapture();
    EXPECT_EQ(room.roomUsers, nullptr);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(joins, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("\"Empty\""), std::string::npos) << lines[0].text;
}

// Counts the calls of every event kind of the layer.
class Counter : public engine::Behaviour {
    ENGINE_TYPE(Counter, engine::Behaviour)
  public:
    int calls = 0;
    // One method per listener signature; they share a counter because Check compares numbers of
    // calls, not arguments.
    void OnObject(NetworkObjectPtr) { ++calls; }
    void OnMessage(NetworkMessagePtr) { ++calls; }
    void OnRoom(NetworkRoomPtr) { ++calls; }
    void OnRooms(NetworkRoomList) { ++calls; }
    void OnUser(NetworkUserPtr) { ++calls; }
    void OnUserState(NetworkUserPtr, NetworkObjectPtr) { ++calls; }
};

class NetworkEventTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
    }

    // Registers one component method twice and raises; then destroys the component and raises.
    template <class Event, class F, class... A>
    void Check(const char* kind, F fn, int callsForTwoRegistrations, A... args) {
        // A fresh event per kind, so registrations from an earlier check cannot add to the counts.
        Event event;
        auto* counter = engine::GameObject::Create(kind)->AddComponent<Counter>();
        event.AddListener(counter, fn);
        event.AddListener(counter, fn);
        event.Invoke(args...);
        EXPECT_EQ(counter->calls, callsForTwoRegistrations) << kind;

        // The live listener is registered after the one to be destroyed, so it is called only if
        // the raise carries on past the dead entry.
        auto* other = engine::GameObject::Create("other")->AddComponent<Counter>();
        event.AddListener(other, fn);
        engine::Object::Destroy(counter->gameObject());
        // Destruction takes effect with the frame; raising before it would not exercise a listener
        // that is gone.
        Frames(1);
        event.Invoke(args...);
        EXPECT_EQ(other->calls, 1) << kind << ": the destroyed listener is skipped, the live one called";
        engine::Object::Destroy(other->gameObject());
        Frames(1);
        event.Invoke(args...);  // would read freed components if they were called
    }
};

TEST_F(NetworkEventTest, SecureKindsRefuseASecondRegistrationPlainKindsTakeIt) {
    auto bag = std::make_shared<NetworkObject>();
    auto user = User(1);
    // The number is the calls expected from two identical registrations: 1 where the second is
    // refused, 2 where it is kept. The user and user state events are the two that keep it.
    Check<NetworkObjectEvent>("NetworkObjectEvent", &Counter::OnObject, 1, bag);
    Check<NetworkMessageEvent>("NetworkMessageEvent", &Counter::OnMessage, 1,
                               std::make_shared<NetworkMessage>("m"));
    Check<RoomEvent>("RoomEvent", &Counter::OnRoom, 1, std::make_shared<NetworkRoom>(1, "r"));
    Check<RoomListEvent>("RoomListEvent", &Counter::OnRooms, 1, NetworkRoomList{});
    Check<UserEvent>("UserEvent", &Counter::OnUser, 2, user);
    Check<NetworkUserStateEvent>("NetworkUserStateEvent", &Counter::OnUserState, 2, user, bag);
}

}  // namespace
