/*
 * Tests the clock that asks a web server for the time and decides from it whether a reward can be
 * claimed. A request goes to a local server whose reply each test chooses; frames then run until
 * the answer arrives as an event. A good time is compared with the stored claim, which leads to
 * either the can-show event or the hours still to wait. The last test skips the server and passes
 * a time straight to the comparison.
 */
#include "systems/web/server_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "support/loopback_server.h"
#include "systems/services_fixture.h"

namespace {

using engine::DateTime;
using namespace std::chrono_literals;

// Dereferences the parse result unchecked, so the text has to be a valid time.
DateTime T(const char* iso) {
    return *engine::ParseIso8601(iso);
}

// Listens to the clock's four events.
struct Heard {
    // Registers this object's address, so the destructor has to remove the same four listeners
    // before the object goes away.
    Heard() {
        ServerTime::timeReceivedEvent().AddListener(this, &Heard::Received);
        ServerTime::canShowAdsEvent().AddListener(this, &Heard::CanShow);
        ServerTime::requiredTimeEvent().AddListener(this, &Heard::Required);
        ServerTime::failedToGetTimeEvent().AddListener(this, &Heard::Failed);
    }
    ~Heard() {
        ServerTime::timeReceivedEvent().RemoveListener(this, &Heard::Received);
        ServerTime::canShowAdsEvent().RemoveListener(this, &Heard::CanShow);
        ServerTime::requiredTimeEvent().RemoveListener(this, &Heard::Required);
        ServerTime::failedToGetTimeEvent().RemoveListener(this, &Heard::Failed);
    }
    void Received(DateTime t) { received.push_back(t); }
    void CanShow(DateTime t, bool flag) {
        canShow.push_back(t);
        // The flag is checked inside the listener because the event is expected to carry only
        // true.
        EXPECT_TRUE(flag);
    }
    void Required(double hours) { required.push_back(hours); }
    void Failed() { ++failed; }
    // Counts the two events that end a request. The can-show and wait events are left out, as they
    // follow from a received time and would count one answer twice.
    int answers() const { return static_cast<int>(received.size()) + failed; }

    std::vector<DateTime> received, canShow;
    std::vector<double> required;
    int failed = 0;
};

class ServerTimeTest : public quarb_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The handler looks up reply_ at each request, so a test can change the reply without
        // registering the address again. It runs on a server thread, not on the test's.
        server_.server().Get("/Quarb/serverTime.php",
                             [this](const httplib::Request&, httplib::Response& res) { reply_(res); });
        ASSERT_GT(server_.Start(), 0);
        // The address is known only once the server has started, and StartGame() passes the config
        // on, so both fields are filled in between.
        config.serverHost = server_.url("");
        config.serverTimeoutSeconds = 1.0f;
        StartGame();
        // Starts after the game is up, which keeps start-up messages out of the captured log.
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        ServicesTest::TearDown();
    }
    void AskUntilAnswered(Heard& heard) {
        // The answer is delivered while frames run, not inside this call. The wait ends once the
        // listener has counted one answer since its creation, so each request needs a fresh one.
        ServerTime::RequestCompareTime();
        ASSERT_TRUE(quarb_test::RunFramesUntil(eng(), [&] { return heard.answers() > 0; }));
    }

    // Members are destroyed in reverse order, so the server goes first, and its handler uses
    // reply_.
    std::function<void(httplib::Response&)> reply_;
    quarb_test::LoopbackServer<> server_;
};

TEST_F(ServerTimeTest, OnlyAPlainTimeIsATime) {
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> reply;
        bool time;
    } cases[] = {
        {"date", [](httplib::Response& r) { r.set_content("2024-10-31T18:05:09Z\r\n", "text/plain"); }, true},
        {"garbage", [](httplib::Response& r) { r.set_content("hello", "text/plain"); }, false},
        {"error page with a date",
         [](httplib::Response& r) {
             r.status = 500;
             r.set_content("<html>2024-10-31T18:05:09Z</html>", "text/html");
         },
         false},
        {"local format", [](httplib::Response& r) { r.set_content("10/31/2024 6:05:09 PM", "text/plain"); },
         false},
        {"empty", [](httplib::Response& r) { r.set_content("", "text/plain"); }, false},
        {"truncated",
         [](httplib::Response& r) {
             // Announces 20 bytes, the length of a full time, but sends 8 and gives up. The
             // correct beginning must not be taken for a time.
             r.set_content_provider(20, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                 sink.write("2024-10-", 8);
                 return false;
             });
         },
         false},
        {"too slow",
         [](httplib::Response& r) {
             // 1.3 s is longer than the 1 s timeout set in SetUp(), so the correct time comes too
             // late to count.
             std::this_thread::sleep_for(1300ms);
             r.set_content("2024-10-31T18:05:09Z", "text/plain");
         },
         false},
    };
    for (auto& c : cases) {
        Heard heard;
        reply_ = c.reply;
        // Without this the address logged by an earlier failed case would satisfy the check for
        // this one.
        engine::Log::ClearCapture();
        AskUntilAnswered(heard);
        if (c.time) {
            EXPECT_EQ(heard.received, std::vector<DateTime>{T("2024-10-31T18:05:09Z")}) << c.name;
            // No claim is stored in this profile, so a received time allows the reward at once,
            // with the same time.
            EXPECT_EQ(heard.canShow, heard.received) << c.name;
        } else {
            EXPECT_EQ(heard.failed, 1) << c.name;
            EXPECT_TRUE(heard.received.empty()) << c.name;
            EXPECT_TRUE(engine::Log::CapturedContains(ServerTime::timeUrl())) << c.name;
        }
    }
    // The log was last cleared before the slow reply, so this line belongs to the timeout.
    EXPECT_TRUE(engine::Log::CapturedContains("GET " + ServerTime::timeUrl()));
}

TEST_F(ServerTimeTest, ErrorsNameTheAddressTheStatusAndTheReply) {
    Heard heard;
    reply_ = [](httplib::Response& r) {
        r.status = 500;
        r.set_content("<html>Internal error</html>", "text/html");
    };
    AskUntilAnswered(heard);
    // The status and the start of the reply are quoted so that an error page can be told from a
    // bad time.
    EXPECT_TRUE(engine::Log::CapturedContains("GET " + ServerTime::timeUrl() +
                                              " answered 500 \"<html>Internal error</html>\""));
}

TEST_F(ServerTimeTest, ARefusedConnectionFails) {
    // The config still holds the address, but nothing listens there now. This has to be reported
    // as one failure and not leave the request waiting.
    server_.Stop();
    Heard heard;
    AskUntilAnswered(heard);
    EXPECT_EQ(heard.failed, 1);
}

TEST_F(ServerTimeTest, TheStoredClaimDecidesTheWait) {
    const DateTime now = T("2024-10-31T18:00:00Z");
    struct Case {
        std::optional<std::string> claim;
        // The cooldown is one hour. Claimed at 17:30 and now 18:00 leaves 0.5 h; claimed at 17:00
        // exactly an hour has passed, which is already enough. An unreadable claim counts as none,
        // so it cannot lock the player out.
        std::optional<double> hoursToWait;  // none: the reward can be claimed
    } cases[] = {
        {"2024-10-31T17:30:00Z", 0.5},
        {"2024-10-31T16:59:00Z", std::nullopt},
        {"2024-10-31T17:00:00Z", std::nullopt},
        {std::nullopt, std::nullopt},
        // A claim after the server's time (a clock set back) waits one cooldown at most.
        {"2024-10-31T20:00:00Z", 1.0},
        {"31/10/2024 17:30", std::nullopt},
    };
    for (auto& c : cases) {
        if (c.claim)
            engine::PlayerPrefs::SetString(ServerTime::claimKey, *c.claim);
        else
            engine::PlayerPrefs::DeleteKey(ServerTime::claimKey);
        Heard heard;
        ServerTime::CompareTime(now);
        const std::string name = c.claim.value_or("none");
        if (c.hoursToWait) {
            ASSERT_EQ(heard.required.size(), 1u) << name;
            // The wait is a fraction of an hour in a double, so it is compared with a tolerance.
            EXPECT_NEAR(heard.required[0], *c.hoursToWait, 1e-9) << name;
            EXPECT_TRUE(heard.canShow.empty()) << name;
        } else {
            EXPECT_EQ(heard.canShow, std::vector<DateTime>{now}) << name;
            EXPECT_TRUE(heard.required.empty()) << name;
        }
    }
    // The capture is not cleared in the loop, so the message from the unreadable claim is still
    // there.
    EXPECT_TRUE(
        engine::Log::CapturedContains("the stored claim \"31/10/2024 17:30\" is not an ISO-8601 time"));
}

}  // namespace
