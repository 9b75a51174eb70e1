// The online services in the real game, headless, against the development server on this
// machine: a toy code pays once, a lost life with no interstitial to show plays on, and the run's
// analytics are written when the game quits.
#include <gtest/gtest.h>

#include <fstream>

#include "dev_server.h"
#include "e2e/run_game.h"
#include "engine/platform/games_service_store.h"
#include "engine/storage/key_value_store.h"

namespace {

// Given to both the server's config and the game's services.json, so the two agree; the first test
// also searches the log for it.
constexpr const char* kKey = "e2e-key";

// Waits for RedeemAnswer before quitting, so the game does not end while the answer is still
// outstanding.
std::string RedeemScript(const std::string& code) {
    return "wait 10\ntap RedeemCodeField\nwait 2\ntype " + code +
           "\nwait 2\ntap RedeemButton\nwaitfor RedeemAnswer 100000\nquit\n";
}

class ServicesE2E : public ::testing::Test {
  protected:
    // A failed ASSERT here is fatal, so the test body does not run without a server.
    void SetUp() override {
        quarb_dev::DevServerConfig dev;
        dev.apiKey = kKey;
        dev.codes = quarb_dev::DefaultCodes();
        server_ = std::make_unique<quarb_dev::DevServer>(dev);
        ASSERT_GT(server_->Start(), 0);
    }
    // Call before Run, since the game starts with this file in its profile. `adverts` is spliced
    // in unquoted, so it must itself be valid JSON; the default gives an empty object.
    void Settings(const std::string& adverts = "{}") {
        std::ofstream(profile_.path() / "services.json")
            << R"({"server": {"host": ")" << server_->baseUrl() << R"(", "apiKey": ")" << kKey
            << R"("}, "adverts": )" << adverts << "}";
    }
    // Each call in a test uses the same profile, so a second run starts from what the first one
    // stored; only the script file is overwritten.
    quarb_test::GameRun Run(const std::string& args, const std::string& script) {
        const auto file = profile_.path() / "services.script";
        std::ofstream(file) << script;
        return quarb_test::RunGame(args + " --script \"" + file.string() + "\"", profile_.path());
    }
    // Reads after the game has exited. A store that does not open gives an empty string, which
    // fails the caller's comparison.
    std::string Stored(const std::string& key) {
        auto store = engine::KeyValueStore::Open(profile_.path() / "profile.db");
        return store ? (*store)->GetString(key) : std::string();
    }

    quarb_test::TempDir profile_;
    std::unique_ptr<quarb_dev::DevServer> server_;
};

TEST_F(ServicesE2E, AToyCodePaysOnceAndIsKeptOnTheDeviceAndInTheCloud) {
    Settings();
    auto first = Run("--headless --scene DebugServices", RedeemScript("spooky1"));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("Debug_Services: redeemed welcome: coins 0 -> 100"), std::string::npos)
        << first.log;
    EXPECT_EQ(Stored("coins"), R"({"coins":100})");
    // Typed as "spooky1" but stored in capitals, which is what lets "Spooky1" below count as the
    // same code.
    EXPECT_NE(Stored("redeemedCodes").find(R"("uid":"SPOOKY1")"), std::string::npos);
    {
        // The enclosing block closes this store before the second run starts on the same profile.
        auto account =
            engine::GamesServiceStore::Open(profile_.path() / "games-service" / "games_service.db");
        ASSERT_TRUE(account.ok()) << account.error();
        auto snap = (*account)->ReadSnapshot("redeemedCodes");
        ASSERT_TRUE(snap.ok() && snap->has_value());
        EXPECT_EQ((*snap)->data, Stored("redeemedCodes"));
    }
    EXPECT_EQ(first.log.find(kKey), std::string::npos) << "the key is never logged";

    auto second = Run("--headless --scene DebugServices", RedeemScript("Spooky1"));
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(second.log.find("You have already redeemed: SPOOKY1"), std::string::npos) << second.log;
    // Still one entry after two runs: the repeat was refused without another reaching the server.
    EXPECT_EQ(server_->received().size(), 1u);
    EXPECT_EQ(Stored("coins"), R"({"coins":100})");
}

TEST_F(ServicesE2E, ALostLifeWithNoInterstitialPlaysOn) {
    Settings(R"({"interstitial": {"ready": "never"}})");
    auto run = Run("--headless --scene DebugServices",
                   "wait 10\ntap LoseLifeButton\nwaitfor RedeemAnswer 100000\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Ads: no Interstitial can be shown now"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Debug_Services: the lives screen has closed; play goes on"), std::string::npos)
        << run.log;
}

TEST_F(ServicesE2E, TheRunsPowerupsAreWrittenWhenTheGameQuits) {
    Settings();
    auto run = Run("--headless --scene DebugHouse", "wait 60\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::ifstream in(profile_.path() / "analytics.jsonl");
    std::string line, stats;
    // Keeps the last matching line; with none, `stats` stays empty and the check below fails.
    while (std::getline(in, line))
        if (line.find(R"("name":"item_stats")") != std::string::npos) stats = line;
    // The script only waits, so the total is 0, yet the event must still be written.
    EXPECT_NE(stats.find(R"("params":{"total_used":0})"), std::string::npos) << stats;
}

}  // namespace
