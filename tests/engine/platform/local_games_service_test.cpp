/*
 * Runs the local games service inside a test engine and checks sign-in, leaderboards,
 * achievements, snapshots and the overlay that shows them. Requests are answered through
 * callbacks: sign-in on the next frame, the others by the time Flush returns, so the tests flush
 * before they look at an answer. Messages are read from the captured log. Most tests use an
 * in-memory database; the one with a damaged row needs a real file that it can also open directly
 * through SQLite.
 */
#include "engine/platform/local_games_service.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/games_service_overlay.h"
#include "engine/platform/games_service_store.h"
#include "engine/platform/services_config.h"
#include "engine/ui/button.h"
#include "support/engine_fixture.h"

namespace {

using engine::GamesServiceStatus;
using engine::LocalGamesService;

// Covers the cases the tests need: an achievement of one step and one of five, and a board where
// the higher score wins next to one where the lower does.
LocalGamesService::Catalog TestCatalog() {
    LocalGamesService::Catalog c;
    c.achievements = {{"first", "First Steps", 1}, {"five", "Five Times", 5}};
    c.leaderboards = {{"score", "Best score", true}, {"speed", "Fastest", false}};
    return c;
}

class LocalGamesServiceTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }
    // The engine takes ownership, so the returned reference is valid only as long as the engine
    // keeps the subsystem. ":memory:" is SQLite's name for a database that lives only as long as
    // its connection.
    LocalGamesService& Service(std::filesystem::path file = ":memory:") {
        auto s = std::make_unique<LocalGamesService>(std::move(file), TestCatalog());
        auto* raw = s.get();
        eng().AddSubsystem(std::move(s));
        return *raw;
    }
    // Requests from a player who is not signed in are turned away, so the frame that delivers the
    // sign-in answer has to run before a test goes on.
    LocalGamesService& SignedIn(std::filesystem::path file = ":memory:") {
        auto& s = Service(std::move(file));
        s.Authenticate([](bool) {});
        Frames(1);
        EXPECT_TRUE(s.isAuthenticated());
        return s;
    }
    quarb_test::TempDir dir_;
};

TEST_F(LocalGamesServiceTest, SignInIsAnsweredOnTheNextFrameAsTheSettingsSay) {
    for (auto outcome : {engine::SignInOutcome::Success, engine::SignInOutcome::Failure}) {
        engine::ServicesConfig c;
        c.signIn = outcome;
        // The settings are in place before the service is created, so they cover both its
        // construction and the sign-in.
        engine::ServicesConfig::Set(c);
        auto& s = Service();
        std::optional<bool> answer;
        s.Authenticate([&](bool ok) { answer = ok; });
        // The optional tells "not answered yet" from "answered no", which a plain bool could not.
        EXPECT_FALSE(answer);
        Frames(1);
        EXPECT_EQ(answer, outcome == engine::SignInOutcome::Success);
        EXPECT_EQ(s.isAuthenticated(), *answer);
        // Nothing is done for a player who is not signed in.
        std::optional<GamesServiceStatus> open;
        s.OpenSnapshot("coins", [&](GamesServiceStatus st) { open = st; });
        s.Flush();
        // The snapshot request still gets an answer after a failed sign-in, but a refusal instead
        // of silence.
        EXPECT_EQ(open, *answer ? GamesServiceStatus::Success : GamesServiceStatus::NotSignedIn);
        engine::ServicesConfig::Reset();
    }
}

TEST_F(LocalGamesServiceTest, UnknownIdsAreRefusedAndLogged) {
    auto& s = SignedIn();
    std::vector<bool> answers;
    s.ReportScore("nope", 5, [&](bool ok) { answers.push_back(ok); });
    s.IncrementAchievement("nothing", 1, [&](bool ok) { answers.push_back(ok); });
    s.Flush();
    // Both callbacks must run with false. A request that was dropped without an answer would leave
    // the list short.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(engine::Log::CapturedContains("no leaderboard \"nope\" in data/project/games_service.json"));
    EXPECT_TRUE(
        engine::Log::CapturedContains("no achievement \"nothing\" in data/project/games_service.json"));
}

TEST_F(LocalGamesServiceTest, BoardsKeepTheBestScoreInTheirOrderAndShowIt) {
    auto& s = SignedIn();
    // The best score comes in the middle on both boards, so neither the first nor the last report
    // can pass for it: 90 is the highest here and 650 the lowest below.
    for (int score : {40, 90, 60})
        s.ReportScore("score", score, {});
    for (int seconds : {700, 650, 800})
        s.ReportScore("speed", seconds, {});
    // Asked for before the flush, so the boards must already include the scores still waiting
    // ahead of it.
    s.ShowLeaderboardsUI();
    s.Flush();
    auto* overlay = s.overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->boardsShowing());
    EXPECT_EQ(overlay->boardsText->text, "Best score: 90\nFastest: 650");
    // Its close button is bound in the template.
    auto* close = engine::GameObject::Find("GamesServiceBoardsClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::ui::Button>()->Press();
    EXPECT_FALSE(overlay->boardsShowing());
}

TEST_F(LocalGamesServiceTest, EachUnlockShowsItsToastInTurn) {
    auto& s = SignedIn();
    s.ReportProgress("first", 100, {});
    // Each call adds one step, so only the fifth completes the achievement.
    for (int i = 0; i < 5; ++i)
        s.IncrementAchievement("five", 1, {});
    s.Flush();
    auto* overlay = s.overlay();
    ASSERT_TRUE(overlay->toastShowing());
    // Both unlocks have happened by now, but the second toast has to wait until the first has had
    // its time.
    EXPECT_EQ(overlay->toastText->text, "First Steps");
    // Toast time in frames at 60 a second, plus two frames for the change to the next toast.
    Frames(static_cast<int>(engine::GamesServiceOverlay::toastSeconds * 60) + 2);
    ASSERT_TRUE(overlay->toastShowing());
    EXPECT_EQ(overlay->toastText->text, "Five Times");
    Frames(static_cast<int>(engine::GamesServiceOverlay::toastSeconds * 60) + 2);
    EXPECT_FALSE(overlay->toastShowing());
    // Exactly two: the first four steps of "five" must not count as an unlock.
    EXPECT_EQ(engine::Log::CapturedCount("achievement unlocked"), 2);
}

TEST_F(LocalGamesServiceTest, ABadRowReadsAsEmptyAndNamesItsField) {
    const auto file = dir_.path() / "games_service.db";
    {
        auto store = engine::GamesServiceStore::Open(file);
        ASSERT_TRUE(store.ok());
        ASSERT_TRUE((*store)->CommitSnapshot({"coins", R"({"coins":5})", 1000, "Saved", {}}).ok());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite keeps text that isn't a number even in a column meant for integers, so this leaves a
    // row that exists but has one field of the wrong type.
    sqlite3_exec(db, "UPDATE snapshots SET played_time_ms = 'soon'", nullptr, nullptr, nullptr);
    // The direct connection is closed before the service opens the same file.
    sqlite3_close(db);

    auto& s = SignedIn(file);
    std::optional<std::string> data;
    s.ReadSnapshot("coins", [&](GamesServiceStatus st, const std::string& d) {
        EXPECT_EQ(st, GamesServiceStatus::Success);
        data = d;
    });
    s.Flush();
    // The row reads as a new, empty snapshot with status Success. Comparing the optional also
    // proves that the callback ran, since an unset one is not equal to "".
    EXPECT_EQ(data, "");
    EXPECT_TRUE(engine::Log::CapturedContains(file.string() + ": snapshot \"coins\": field played_time_ms"));
    // A new commit replaces the row it could not read.
    std::optional<GamesServiceStatus> written;
    s.CommitSnapshot("coins", {R"({"coins":6})", 10, "Saved", {}},
                     [&](GamesServiceStatus st) { written = st; });
    s.Flush();
    EXPECT_EQ(written, GamesServiceStatus::Success);
}

TEST(GamesServiceCatalog, BadEntriesAreLeftOutAndNamed) {
    quarb_test::TempDir dir;
    const auto file = dir.path() / "games_service.json";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before Load reads it.
    std::ofstream(file) << R"({"achievements": [{"id": "a", "title": "A", "steps": 0}, {"title": "no id"},
                                               {"id": "b", "title": "B", "steps": 3}],
                             "leaderboards": [{"id": "s", "title": "S", "order": "sideways"}]})";
    engine::Log::StartCapture();
    auto c = LocalGamesService::Catalog::Load(file);
    // Three entries go in and two come out: "a" stays with its steps raised from 0 to 1, the one
    // without an id is dropped, and "b" moves up to index 1.
    ASSERT_EQ(c.achievements.size(), 2u);
    EXPECT_EQ(c.achievements[0].steps, 1);
    EXPECT_EQ(c.achievements[1].steps, 3);
    ASSERT_EQ(c.leaderboards.size(), 1u);
    // An unknown order falls back to higher is better, and the board itself is kept.
    EXPECT_TRUE(c.leaderboards[0].higherIsBetter);
    EXPECT_TRUE(engine::Log::CapturedContains(file.string() + ": field \"achievements[0].steps\""));
    // The message counts positions in the file, not in the loaded list, so the dropped entry is
    // number 1 there.
    EXPECT_TRUE(engine::Log::CapturedContains(file.string() + ": field \"achievements[1].id\""));
    EXPECT_TRUE(engine::Log::CapturedContains(file.string() + ": field \"leaderboards[0].order\""));
    engine::Log::StopCapture();
}

}  // namespace
