/*
 * Sends custom events to a JSON Lines file and reads the file back between calls, checking that
 * each event is written at once, in order and with its parameters intact. Analytics keeps its
 * target file in static state, so each test sets a file first and calls Reset at the end.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/date_time.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

using engine::Analytics;

// Parses line by line, so an event spread over several lines makes the parse throw.
std::vector<engine::Json> Lines(const std::filesystem::path& file) {
    std::vector<engine::Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(engine::Json::parse(line));
    return out;
}

TEST(Analytics, EachEventIsOneJsonLineOnDiskAtOnce) {
    quarb_test::TempDir dir;
    Analytics::SetFile(dir.path() / "analytics.jsonl");
    Analytics::SendCustomEvent("item_purchased", {{"id", std::string("powerup_ninja")}, {"amount", 3}});
    auto first = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(first.size(), 1u);
    Analytics::SendCustomEvent("first_victory", {{"total_time", 12.5f}, {"won", true}});
    auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The first line must be unchanged, which shows that the second event was appended.
    EXPECT_EQ(lines[0].dump(), first[0].dump());
    EXPECT_EQ(lines[0]["name"], "item_purchased");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"id":"powerup_ninja","amount":3})");
    EXPECT_TRUE(engine::ParseIso8601(lines[0]["time"].get<std::string>()));
    EXPECT_EQ(lines[1]["params"].dump(), R"({"total_time":12.5,"won":true})");
    Analytics::Reset();
}

TEST(Analytics, AFileThatCannotBeWrittenIsLoggedOnce) {
    quarb_test::TempDir dir;
    // The parent directory doesn't exist, so opening the file fails for both events, yet only one
    // message may be logged.
    Analytics::SetFile(dir.path() / "missing-dir" / "analytics.jsonl");
    engine::Log::StartCapture();
    Analytics::SendCustomEvent("item_stats", {{"total_used", 0}});
    Analytics::SendCustomEvent("item_stats", {{"total_used", 0}});
    EXPECT_EQ(engine::Log::CapturedCount("cannot write"), 1);
    engine::Log::StopCapture();
    Analytics::Reset();
}

}  // namespace
