/*
 * Checks the coin balance, its stored record and the events it raises. Most tests start the
 * profile, attach the listener and then change the coins, so the list holds only what the tested
 * call caused. Together they fix the rules of the wallet: the balance stays between 0 and the
 * largest int, and loading it raises no event.
 */
#include "systems/profile/coins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "systems/profile_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

// Records the wallet's events in the order they come.
struct Listener {
    static inline std::vector<std::string> heard;
    static void Updated(int balance) { heard.push_back("updated " + std::to_string(balance)); }
    static void PickedUp(int amount) { heard.push_back("picked up " + std::to_string(amount)); }
    static void Attach() {
        // The list is static, so entries from an earlier test have to go before listening starts.
        heard.clear();
        Coins::coinsUpdatedEvent().AddListener(&Updated);
        Coins::coinsPickedUpEvent().AddListener(&PickedUp);
    }
};

class CoinsTest : public quarb_test::ProfileTest {};

TEST_F(CoinsTest, FirstStartHasNoRecordUntilTheFirstChange) {
    StartUp();
    EXPECT_EQ(Coins::numCoins(), 0);
    EXPECT_FALSE(HasStored("coins"));
    Coins::AddCoins(10);
    EXPECT_EQ(Stored("coins"), R"({"coins":10})");
}

TEST_F(CoinsTest, CoinsPickedUpRaiseUpdatedThenPickedUpAndSave) {
    StartUp();
    // Added before the listener is attached, so its own event is not recorded. The later pickup
    // gives 5 + 12 = 17.
    Coins::AddCoins(5);
    Listener::Attach();
    Coins::PickupCoins(12);
    EXPECT_EQ(Listener::heard, (std::vector<std::string>{"updated 17", "picked up 12"}));
    EXPECT_EQ(Stored("coins"), R"({"coins":17})");
}

TEST_F(CoinsTest, TheAddCoinsGameEventPaysItsCoins) {
    StartUp();
    Listener::Attach();
    auto* events = GameEventDatabase::instance();
    ASSERT_NE(events, nullptr);
    GameEventInfo info;
    info.PutInt("Coins", 8);
    GameEventManager::Invoke(events->addCoinsEvent.get(), info);
    // Without a "Coins" value the amount is 0, yet both events are still raised with the balance
    // unchanged at 8.
    GameEventManager::Invoke(events->addCoinsEvent.get(), GameEventInfo{});
    EXPECT_EQ(Listener::heard,
              (std::vector<std::string>{"updated 8", "picked up 8", "updated 8", "picked up 0"}));
    EXPECT_EQ(Coins::numCoins(), 8);
}

TEST_F(CoinsTest, RemoveCoinsClampsAtZero) {
    StartUp();
    Coins::AddCoins(30);
    Listener::Attach();
    EXPECT_FALSE(Coins::HasCoins(50));
    // HasCoins has just said no, but removal does not refuse: 30 - 50 ends at 0, and the event
    // carries that final balance.
    Coins::RemoveCoins(50);
    EXPECT_EQ(Coins::numCoins(), 0);
    EXPECT_EQ(Listener::heard, std::vector<std::string>{"updated 0"});
    EXPECT_EQ(Stored("coins"), R"({"coins":0})");
}

TEST_F(CoinsTest, TheBalanceNeverWrapsAround) {
    Store("coins", R"({"coins":2147483600})");
    StartUp();
    // 2147483600 + 100 is 53 more than an int can hold, so the balance stops at 2147483647 instead
    // of turning negative.
    Coins::PickupCoins(100);
    EXPECT_EQ(Coins::numCoins(), 2147483647);
    EXPECT_EQ(Stored("coins"), R"({"coins":2147483647})");
    // Removing a negative amount would add 5 at the upper limit; the balance must stay where it
    // is.
    Coins::RemoveCoins(-5);
    EXPECT_EQ(Coins::numCoins(), 2147483647);
}

TEST_F(CoinsTest, TheBalanceLoadsBeforeAnySceneWithoutAnEvent) {
    Store("coins", R"({"coins":42})");
    // The listener is attached before loading, or an event raised by the load would go unnoticed.
    Listener::Attach();
    engine::StartupHooks::Run(engine::StartupPhase::BeforeAnyScene);
    EXPECT_EQ(Coins::numCoins(), 42);
    EXPECT_TRUE(Listener::heard.empty());
    // Holding exactly the amount asked for is enough.
    EXPECT_TRUE(Coins::HasCoins(42));
}

}  // namespace
