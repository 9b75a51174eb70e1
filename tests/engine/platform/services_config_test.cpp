/*
 * Writes small services.json files, loads them and checks both the resulting settings and the log.
 * A bad field costs only its own value and is named in the log, while a broken or missing file
 * gives the defaults. A key in the environment wins over the file in either case. The tests also
 * check that Load leaves the file as it was and keeps the API key out of the log.
 */
#include "engine/platform/services_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

using engine::AdvertOutcome;
using engine::ServicesConfig;
using engine::SignInOutcome;

class ServicesConfigTest : public ::testing::Test {
  protected:
    // The variable overrides the key from the file, so one set in the developer's shell would
    // change the results. It is cleared again afterwards because the environment is shared by the
    // whole process.
    void SetUp() override {
        unsetenv("QUARB_SERVER_KEY");
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        unsetenv("QUARB_SERVER_KEY");
    }
    // The stream is a temporary, so the text is on disk before the path is returned. Each call
    // replaces the previous file.
    std::filesystem::path Write(const std::string& text) {
        auto file = dir_.path() / "services.json";
        std::ofstream(file) << text;
        return file;
    }
    static std::string Read(const std::filesystem::path& f) {
        std::stringstream ss;
        ss << std::ifstream(f).rdbuf();
        return ss.str();
    }
    quarb_test::TempDir dir_;
};

TEST_F(ServicesConfigTest, ReadsEveryField) {
    auto c = ServicesConfig::Load(Write(R"({
        "server": {"host": "http://127.0.0.1:8642/", "apiKey": "k3y"},
        "gamesService": {"directory": "/tmp/shared", "signIn": "failure"},
        "adverts": {"startDelay": 2, "countdown": 3,
                    "banner": {"ready": "never"},
                    "interstitial": {"ready": 4.5, "outcome": "fail"},
                    "rewardedVideo": {"ready": "ready", "outcome": "complete"}},
        "push": {"appId": "app-1"}})"));
    // The slash at the end of the host is removed.
    EXPECT_EQ(c.serverHost, "http://127.0.0.1:8642");
    EXPECT_EQ(c.apiKey, "k3y");
    EXPECT_EQ(c.gamesServiceDirectory, "/tmp/shared");
    EXPECT_EQ(c.signIn, SignInOutcome::Failure);
    EXPECT_EQ(c.advertStartDelaySeconds, 2.0f);
    EXPECT_EQ(c.advertCountdownSeconds, 3.0f);
    EXPECT_TRUE(c.banner.never());
    EXPECT_EQ(c.interstitial.readyAfterSeconds, 4.5f);
    EXPECT_EQ(c.interstitial.outcome, AdvertOutcome::Fail);
    // "ready" means available after 0 seconds. The field also takes a number of seconds, as in 4.5
    // above, or "never", as for the banner.
    EXPECT_EQ(c.rewardedVideo.readyAfterSeconds, 0.0f);
    EXPECT_EQ(c.pushAppId, "app-1");
    EXPECT_FALSE(engine::Log::CapturedContains("k3y"));
}

TEST_F(ServicesConfigTest, BadFieldsKeepTheirDefaultsAndNameFileAndField) {
    // Each row breaks one field: by a wrong type, an unknown word, a negative time, or a host that
    // isn't accepted. Note that "5" in quotes is refused as a number, and that a list in place of
    // a section is reported under the section's name.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"server": {"host": "http://quarb.example"}})", "server.host"},
        {R"({"server": {"host": "ftp://127.0.0.1"}})", "server.host"},
        {R"({"server": {"apiKey": 42}})", "server.apiKey"},
        {R"({"gamesService": {"signIn": "maybe"}})", "gamesService.signIn"},
        {R"({"adverts": {"banner": {"ready": "soon"}}})", "adverts.banner.ready"},
        {R"({"adverts": {"interstitial": {"ready": -1}}})", "adverts.interstitial.ready"},
        {R"({"adverts": {"rewardedVideo": {"outcome": "won"}}})", "adverts.rewardedVideo.outcome"},
        {R"({"adverts": {"countdown": "5"}})", "adverts.countdown"},
        {R"({"adverts": []})", "adverts"},
    };
    // Compared with a fresh object instead of fixed values, so changing a default doesn't break
    // this test.
    const ServicesConfig defaults;
    for (auto& c : cases) {
        // Several rows share a field name and all share one file name, so without this a message
        // from an earlier row could satisfy a later one.
        engine::Log::ClearCapture();
        const auto file = Write(c.json);
        auto config = ServicesConfig::Load(file);
        EXPECT_TRUE(engine::Log::CapturedContains(file.string() + ": field \"" + c.field + "\"")) << c.json;
        EXPECT_EQ(config.serverHost, defaults.serverHost) << c.json;
        EXPECT_EQ(config.signIn, defaults.signIn) << c.json;
        EXPECT_EQ(config.banner.readyAfterSeconds, defaults.banner.readyAfterSeconds) << c.json;
        EXPECT_EQ(config.interstitial.readyAfterSeconds, defaults.interstitial.readyAfterSeconds) << c.json;
        EXPECT_EQ(config.rewardedVideo.outcome, defaults.rewardedVideo.outcome) << c.json;
        EXPECT_EQ(config.advertCountdownSeconds, defaults.advertCountdownSeconds) << c.json;
        EXPECT_EQ(Read(file), c.json) << "the file is never written";
    }
}

TEST_F(ServicesConfigTest, BrokenOrMissingFileGivesTheDefaults) {
    // The comma between the two fields is missing, which makes the whole text invalid. The key
    // stands right before the error, where a message quoting the text would reveal it.
    const std::string broken = R"({"server": {"apiKey": "s3cret" "host": 1}})";
    auto config = ServicesConfig::Load(Write(broken));
    EXPECT_TRUE(engine::Log::CapturedContains("services.json: not valid JSON"));
    EXPECT_FALSE(engine::Log::CapturedContains("s3cret"));
    EXPECT_EQ(config.signIn, SignInOutcome::Success);
    EXPECT_EQ(config.apiKey, "");
    // Even a file that can't be parsed stays as the user left it and isn't replaced with defaults.
    EXPECT_EQ(Read(dir_.path() / "services.json"), broken);
    auto missing = ServicesConfig::Load(dir_.path() / "none.json");
    EXPECT_EQ(missing.serverHost, "");
}

TEST_F(ServicesConfigTest, TheEnvironmentsKeyWins) {
    setenv("QUARB_SERVER_KEY", "from-env", 1);
    EXPECT_EQ(ServicesConfig::Load(Write(R"({"server": {"apiKey": "from-file"}})")).apiKey, "from-env");
    // The variable counts even when there is no file to override.
    EXPECT_EQ(ServicesConfig::Load(dir_.path() / "none.json").apiKey, "from-env");
}

}  // namespace
