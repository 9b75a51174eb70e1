/*
 * Checks that a coin record saved in the local profile also reaches the account's snapshot store,
 * and what is left behind when sign-in fails, the store cannot be opened, two profiles compete or
 * saves come quickly. The tests prepare the config or stored records first, since StartGame acts
 * on them, then change the coins and call Settle before looking at the results. The local text is
 * read through Stored and the account's copy through Snapshot. Some outcomes show only as log
 * lines, so the log is captured around each test.
 */
#include "systems/authentication/cloud_save_android.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <fstream>

#include "common/save/save_chunk.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "systems/authentication/authentication.h"
#include "systems/profile/coins.h"
#include "systems/services_fixture.h"

namespace {

using engine::SignInOutcome;

class CloudSaveTest : public quarb_test::ServicesTest {
  protected:
    // Capture begins after the base fixture is up and ends before it is taken down, so the lines
    // counted are those of the test body.
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        ServicesTest::TearDown();
    }
    // A missing store, a failed read and a name without a snapshot all come back as an empty
    // optional, so callers cannot tell them apart.
    std::optional<engine::StoredSnapshot> Snapshot(const std::string& name) {
        auto store = Account();
        if (!store) return std::nullopt;
        auto snap = store->ReadSnapshot(name);
        return snap ? *snap : std::nullopt;
    }
};

TEST_F(CloudSaveTest, AfterSignInASaveWritesTheProfileThenTheSnapshot) {
    StartGame();
    ASSERT_TRUE(Authentication::isInitialized());
    Coins::AddCoins(25);
    Settle();
    const std::string local = Stored("coins");
    EXPECT_EQ(local, R"({"coins":25})");
    auto snap = Snapshot("coins");
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->data, local);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test; the rest of the text varies.
    EXPECT_EQ(snap->description.rfind("Saved at ", 0), 0u) << snap->description;
    // The play time is given in milliseconds but must hold whole seconds.
    EXPECT_EQ(snap->playedTimeMs % 1000, 0);
    int w = 0, h = 0, n = 0;
    // Only the image header is read, which is enough to learn the size without decoding the
    // pixels.
    ASSERT_TRUE(
        stbi_info_from_memory(snap->coverPng.data(), static_cast<int>(snap->coverPng.size()), &w, &h, &n));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 700);
    EXPECT_TRUE(engine::Log::CapturedContains("===================== SAVE DATA WRITTEN Success"));
}

TEST_F(CloudSaveTest, AFailedSignInKeepsEveryRecordLocal) {
    // This must be set before StartGame, because the sign-in takes place during the start.
    config.signIn = SignInOutcome::Failure;
    StartGame();
    EXPECT_FALSE(Authentication::isInitialized());
    Coins::AddCoins(25);
    Settle();
    EXPECT_EQ(Stored("coins"), R"({"coins":25})");
    EXPECT_FALSE(engine::Log::CapturedContains("Cloud Save Open Save Data"));
    EXPECT_FALSE(Snapshot("coins"));
}

TEST_F(CloudSaveTest, AStoreThatCannotBeOpenedLogsAndIsLeftAlone) {
    std::filesystem::create_directories(dir_.path() / "games-service");
    const auto file = dir_.path() / "games-service" / "games_service.db";
    // The unusable file is in place before the game starts, and its size is taken now to show
    // later that nothing was written over it.
    std::ofstream(file) << "not a database at all, but longer than a header would be........";
    const auto before = std::filesystem::file_size(file);
    StartGame();
    Coins::AddCoins(3);
    Settle();
    EXPECT_TRUE(engine::Log::CapturedContains(
        "===================== Save file coins could not be opened:\t StoreUnavailable"));
    EXPECT_FALSE(engine::Log::CapturedContains("SAVE DATA WRITTEN"));
    EXPECT_EQ(std::filesystem::file_size(file), before);
    EXPECT_EQ(Stored("coins"), R"({"coins":3})");
}

TEST_F(CloudSaveTest, AFreshProfileNeverReplacesTheAccountsLongerPlay) {
    // The player's own profile, played for a long time.
    Store("saveinfo",
          R"({"timePlayed":5000,"secrets":[],"currentChapter":"","chaptersAvailable":1,"age":20})");
    StartGame();
    Coins::AddCoins(500);
    Settle();
    ASSERT_EQ(Snapshot("coins")->data, R"({"coins":500})");

    // A second profile on the same account starts from nothing.
    quarb_test::TempDir other;
    // The other database is opened between Boot and StartGame, so the game loads an empty profile
    // while the account keeps the first one's snapshots.
    Boot();
    ASSERT_TRUE(engine::PlayerPrefs::Open(other.path() / "profile.db").ok());
    StartGame();
    Coins::AddCoins(1);
    Settle();
    // The stored snapshot carries 5000 s of play, or 5,000,000 ms, and the new profile has almost
    // none, so its single coin must not replace the 500.
    EXPECT_TRUE(engine::Log::CapturedContains("===================== SAVE DATA WRITTEN Conflict"));
    auto snap = Snapshot("coins");
    EXPECT_EQ(snap->data, R"({"coins":500})");
    EXPECT_EQ(snap->playedTimeMs, 5'000'000);
}

TEST_F(CloudSaveTest, QuickSavesCommitTheNewestTextOneAtATime) {
    StartGame();
    for (int i = 0; i < 20; ++i)
        Coins::AddCoins(1);
    EXPECT_TRUE(CloudSave_Android::commitPending("coins"));
    // Two commits follow one another, so Settle is called twice before nothing may be pending.
    Settle();
    Settle();
    EXPECT_FALSE(CloudSave_Android::commitPending("coins"));
    EXPECT_EQ(Snapshot("coins")->data, R"({"coins":20})");
    // The first save, then the newest of the nineteen that came while it ran.
    EXPECT_EQ(engine::Log::CapturedCount("SAVE DATA WRITTEN"), 2);
}

}  // namespace
