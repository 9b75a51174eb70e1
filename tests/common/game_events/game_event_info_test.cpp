/*
 * Tests the payload container by itself, with no engine: values are put in and read back by id,
 * and reading an absent id gives a default instead of failing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/game_events/game_event_info.h"

namespace {

using Orvak::Common::GameEvents::GameEventInfo;

// One row per value type. Two checks are needed because a default cannot be told from a stored
// value: GetInt gives 0 both for an absent id and for a stored 0, and only the Has call separates
// them.
struct AbsentCase {
    const char* kind;
    std::function<bool(const GameEventInfo&)> isDefault;
    std::function<bool(const GameEventInfo&)> has;
};

TEST(GameEventInfoTest, AbsentIdsReadAsDefaults) {
    const AbsentCase cases[] = {
        {"bool", [](auto& i) { return i.GetBool("x") == false; }, [](auto& i) { return i.HasBool("x"); }},
        {"int", [](auto& i) { return i.GetInt("x") == 0; }, [](auto& i) { return i.HasInt("x"); }},
        {"float", [](auto& i) { return i.GetFloat("x") == 0.0f; }, [](auto& i) { return i.HasFloat("x"); }},
        {"string", [](auto& i) { return i.GetString("x").empty(); },
         [](auto& i) { return i.HasString("x"); }},
        {"object", [](auto& i) { return i.GetObject("x") == nullptr; },
         [](auto& i) { return i.HasObject("x"); }},
        {"audio event", [](auto& i) { return i.GetFMODEvent("x").empty(); },
         [](auto& i) { return i.HasFMODEvent("x"); }},
    };
    GameEventInfo info;
    // The payload stays empty for all rows, and the kind is printed on failure to show which type
    // broke.
    for (auto& c : cases) {
        EXPECT_TRUE(c.isDefault(info)) << c.kind;
        EXPECT_FALSE(c.has(info)) << c.kind;
    }
}

TEST(GameEventInfoTest, PutValuesReadBack) {
    GameEventInfo info;
    info.PutBool("Enable", true);
    info.PutInt("Coins", 7);
    info.PutFloat("Radius", 2.5f);
    info.PutString("Steppy", "step");
    info.PutFMODEvent("Event", "event:/SFX/Door");
    info.PutObject("Location", nullptr);
    EXPECT_TRUE(info.GetBool("Enable"));
    EXPECT_EQ(info.GetInt("Coins"), 7);
    EXPECT_FLOAT_EQ(info.GetFloat("Radius"), 2.5f);
    EXPECT_EQ(info.GetString("Steppy"), "step");
    EXPECT_EQ(info.GetFMODEvent("Event"), "event:/SFX/Door");
    EXPECT_TRUE(info.HasObject("Location")) << "an id stored with nothing is present";
    EXPECT_EQ(info.GetObject("Location"), nullptr);
    // "Enable" was stored as a bool, so asking for an int of that name finds nothing.
    EXPECT_FALSE(info.HasInt("Enable")) << "each value type has its own ids";
}

}  // namespace
