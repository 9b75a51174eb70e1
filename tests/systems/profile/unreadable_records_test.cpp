// A stored record that is empty, unreadable or names data the game no longer has: the load goes
// on with a sane value, the text is kept aside where it cannot be read, and later saves work.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene_manager.h"
#include "systems/customization/customization.h"
#include "systems/difficulty/difficulty.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/save_info.h"
#include "systems/profile_fixture.h"
#include "systems/settings/settings.h"

namespace {

constexpr const char* kFirstRecord =
    R"({"timePlayed":0,"secrets":[],"currentChapter":"","chaptersAvailable":0,"age":-1})";

class UnreadableRecordsTest : public quarb_test::ProfileTest {};

TEST_F(UnreadableRecordsTest, TheLoadGoesOn) {
    struct Case {
        const char* name;
        const char* key;
        const char* text;
        const char* logged;  // appears exactly once
        std::function<void()> check;
    };
    const Case cases[] = {
        {"empty profile", "saveinfo", "", "\"saveinfo\" holds no record",
         [] {
             EXPECT_EQ(Stored("saveinfo"), kFirstRecord);
             SaveInfo::SetAge(30);
             EXPECT_NE(Stored("saveinfo").find("\"age\":30"), std::string::npos);
         }},
        {"corrupt profile", "saveinfo", "{\"timePlayed\":", "saveinfo.corrupt",
         [] {
             EXPECT_EQ(Stored("saveinfo.corrupt"), "{\"timePlayed\":");
             EXPECT_EQ(Stored("saveinfo"), kFirstRecord);
         }},
        {"profile of the wrong shape", "saveinfo", R"({"timePlayed":"long","age":12})", "saveinfo.corrupt",
         [] {
             EXPECT_EQ(Stored("saveinfo.corrupt"), R"({"timePlayed":"long","age":12})");
             EXPECT_EQ(SaveInfo::data()->age, -1);
         }},
        {"empty settings", "settings", "", "\"settings\" holds no record",
         [] {
             EXPECT_NE(Stored("settings").find(R"("currentDifficulty":"normal")"), std::string::npos);
             EXPECT_EQ(Difficulty::currentMode()->id, "normal");
         }},
        {"corrupt settings", "settings", "[1,2", "settings.corrupt",
         [] {
             EXPECT_EQ(Stored("settings.corrupt"), "[1,2");
             EXPECT_FLOAT_EQ(Settings::data.musicVolume, 0.75f);
             Settings::AdjustMusic(0.4f);
             Settings::Save();
             EXPECT_NE(Stored("settings").find("\"musicVolume\":0.4,"), std::string::npos);
         }},
        {"retired difficulty", "settings",
         R"({"brightness":0.5,"quality":1.0,"musicVolume":0.6,"SfxVolume":0.75,"sensitivity":0.5,)"
         R"("tutorialMode":false,"currentDifficulty":"insane","autoOrientation":true,"language":1})",
         "the difficulty \"insane\" is not in the difficulty database",
         [] {
             EXPECT_EQ(Difficulty::currentMode()->id, "normal");
             EXPECT_NE(Stored("settings").find(R"("currentDifficulty":"normal")"), std::string::npos);
             EXPECT_FLOAT_EQ(Settings::data.musicVolume, 0.6f) << "the rest of the record stays";
         }},
        {"repeated inventory item", "inventory",
         R"({"itemValues":[{"id":"Cupcakes","value":4},{"id":"Map","value":1},{"id":"Cupcakes","value":9}]})",
         "the item \"Cupcakes\" is stored twice",
         [] {
             EXPECT_EQ(Inventory::GetItemCount("Cupcakes"), 4);
             EXPECT_EQ(Inventory::GetItemCount("Map"), 1);
             ASSERT_TRUE(Inventory::collectedClues().has_value()) << "the load completed";
         }},
        {"retired skin", "customizations",
         R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"quarb_neon"}]})",
         "the stored skin \"quarb_neon\" is not in the customization database",
         [] {
             EXPECT_EQ(Customization::currentMultitoolSkin()->id, "multitool_gold");
             EXPECT_EQ(Customization::currentQuarbSkin()->id, "quarb_default");
             EXPECT_EQ(
                 Stored("customizations"),
                 R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"quarb_default"}]})");
         }},
        {"repeated skin kind", "customizations",
         R"({"itemValues":[{"type":1,"id":"quarb_frost"},{"type":1,"id":"quarb_default"}]})",
         "a second skin of type 1 (\"quarb_default\") is stored",
         [] {
             EXPECT_EQ(Customization::currentQuarbSkin()->id, "quarb_frost");
             EXPECT_EQ(Customization::currentMultitoolSkin()->id, "multitool_default");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        engine::PlayerPrefs::DeleteAll();
        Store(c.key, c.text);
        engine::Log::StartCapture();
        StartUp();
        auto menu = eng().scenes().LoadScene("Boot");
        ASSERT_TRUE(menu.ok()) << menu.error();
        EXPECT_EQ(engine::Log::CapturedCount(c.logged), 1);
        engine::Log::StopCapture();
        ASSERT_TRUE(SaveInfo::data().has_value());
        ASSERT_NE(Difficulty::currentMode(), nullptr);
        c.check();
    }
}

}  // namespace
