// A stored record that is empty, unreadable, holds values out of range or names data the game no
// longer has: the load goes on with a sane value, the text is kept aside where it cannot be read
// whole, and later saves work.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/glossa/glossa.h"
#include "engine/core/scene_manager.h"
#include "systems/customization/customization.h"
#include "systems/difficulty/difficulty.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/coins.h"
#include "systems/profile/save_info.h"
#include "systems/profile_fixture.h"
#include "systems/settings/settings.h"

namespace {

using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;

// The whole text a profile gets when its stored one cannot be used at all.
constexpr const char* kFirstRecord =
    R"({"timePlayed":0,"secrets":[],"currentChapter":"","chaptersAvailable":0,"age":-1})";

// One bad record: the text stored under the key before start-up, the log line it must cause, and
// what has to hold once the load is over.
struct Case {
    const char* name;
    const char* key;
    const char* text;
    const char* logged;  // appears exactly once
    std::function<void()> check;
};

// Run() does the common part of each case and leaves the details to the case's check, which runs
// while that case's engine and stored records are still in place.
class UnreadableRecordsTest : public quarb_test::ProfileTest {
  public:
    // The stored multitool skin stays; the monster gets the default skin, which is then saved.
    static void GoldMultitoolAndTheDefaultMonster() {
        // Type 0 is the multitool and type 1 the monster. Both kinds are checked because a bad
        // monster skin must not cost the player the good multitool skin beside it.
        EXPECT_EQ(Customization::currentMultitoolSkin()->id, "multitool_gold");
        EXPECT_EQ(Customization::currentQuarbSkin()->id, "quarb_default");
        EXPECT_EQ(Stored("customizations"),
                  R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"quarb_default"}]})");
    }

  protected:
    // Each case on a profile holding only its record, started up to the boot scene.
    template <std::size_t N>
    void Run(const Case (&cases)[N]) {
        // An ASSERT that fails in this loop returns from Run(), so the cases after it are not
        // tried.
        for (auto& c : cases) {
            SCOPED_TRACE(c.name);
            Boot();
            // Boot() reopens the file the previous case wrote to, so its records and any text kept
            // aside have to go before this case stores its own.
            engine::PlayerPrefs::DeleteAll();
            Store(c.key, c.text);
            // The capture starts before the load, since start-up is where the stored records are
            // first read.
            engine::Log::StartCapture();
            StartUp();
            // The count below covers the scene load as well as the start-up phases, so a complaint
            // repeated by the scene would make it 2 and fail.
            auto menu = eng().scenes().LoadScene("Boot");
            ASSERT_TRUE(menu.ok()) << menu.error();
            EXPECT_EQ(engine::Log::CapturedCount(c.logged), 1);
            engine::Log::StopCapture();
            // These two guard the checks, which dereference the profile and the difficulty mode
            // without testing them.
            ASSERT_TRUE(SaveInfo::data().has_value());
            ASSERT_NE(Difficulty::currentMode(), nullptr);
            c.check();
        }
    }
};

TEST_F(UnreadableRecordsTest, TheLoadGoesOn) {
    const Case cases[] = {
        {"empty profile", "saveinfo", "", "\"saveinfo\" holds no record",
         [] {
             // An empty text counts as no record, so the defaults are written at once. The age set
             // next shows that saving works from there.
             EXPECT_EQ(Stored("saveinfo"), kFirstRecord);
             SaveInfo::SetAge(30);
             EXPECT_NE(Stored("saveinfo").find("\"age\":30"), std::string::npos);
         }},
        {"corrupt profile", "saveinfo", "{\"timePlayed\":", "saveinfo.corrupt",
         [] {
             // The text breaks off after the colon and cannot be parsed. It is kept unchanged
             // under the second key, because the first key now holds the default profile.
             EXPECT_EQ(Stored("saveinfo.corrupt"), "{\"timePlayed\":");
             EXPECT_EQ(Stored("saveinfo"), kFirstRecord);
         }},
        {"profile with a field of the wrong type", "saveinfo", R"({"timePlayed":"long","age":12})",
         "saveinfo.corrupt",
         [] {
             // This text parses, but one field has the wrong type. The whole original is still
             // kept aside, since the play time it held is lost from the new record.
             EXPECT_EQ(Stored("saveinfo.corrupt"), R"({"timePlayed":"long","age":12})");
             EXPECT_EQ(SaveInfo::data()->timePlayed, 0);
             EXPECT_EQ(SaveInfo::data()->age, 12) << "the bad field costs that field only";
         }},
        {"empty settings", "settings", "", "\"settings\" holds no record",
         [] {
             // The default difficulty is checked twice, in the stored text and as the mode in
             // force, since one could be right without the other.
             EXPECT_NE(Stored("settings").find(R"("currentDifficulty":"normal")"), std::string::npos);
             EXPECT_EQ(Difficulty::currentMode()->id, "normal");
         }},
        {"corrupt settings", "settings", "[1,2", "settings.corrupt",
         [] {
             EXPECT_EQ(Stored("settings.corrupt"), "[1,2");
             EXPECT_FLOAT_EQ(Settings::data.musicVolume, 0.75f);
             // The defaults must be usable as well as present, so one is changed and saved. The
             // search for 0.4 and a comma also pins the number format: 0.4f widened to a double
             // would print as 0.4000000059604645.
             Settings::AdjustMusic(0.4f);
             Settings::Save();
             EXPECT_NE(Stored("settings").find("\"musicVolume\":0.4,"), std::string::npos);
         }},
        {"retired difficulty", "settings",
         R"({"brightness":0.5,"quality":1.0,"musicVolume":0.6,"SfxVolume":0.75,"sensitivity":0.5,)"
         R"("tutorialMode":false,"currentDifficulty":"insane","autoOrientation":true,"language":1})",
         "the difficulty \"insane\" is not in the difficulty database",
         [] {
             // The fallback is written back too, so the next start finds a difficulty that exists
             // and has nothing to report.
             EXPECT_EQ(Difficulty::currentMode()->id, "normal");
             EXPECT_NE(Stored("settings").find(R"("currentDifficulty":"normal")"), std::string::npos);
             EXPECT_FLOAT_EQ(Settings::data.musicVolume, 0.6f) << "the rest of the record stays";
         }},
        {"repeated inventory item", "inventory",
         R"({"itemValues":[{"id":"Cupcakes","value":4},{"id":"Map","value":1},{"id":"Cupcakes","value":9}]})",
         "the item \"Cupcakes\" is stored twice",
         [] {
             // The first entry wins: the count stays 4, neither replaced by 9 nor summed to 13.
             EXPECT_EQ(Inventory::GetItemCount("Cupcakes"), 4);
             EXPECT_EQ(Inventory::GetItemCount("Map"), 1);
             // The clues have a value only if loading went on past the repeated item.
             ASSERT_TRUE(Inventory::collectedClues().has_value()) << "the load completed";
         }},
        {"retired skin", "customizations",
         R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"quarb_neon"}]})",
         "the stored skin \"quarb_neon\" is not in the customization database",
         &GoldMultitoolAndTheDefaultMonster},
        {"repeated skin kind", "customizations",
         R"({"itemValues":[{"type":1,"id":"quarb_frost"},{"type":1,"id":"quarb_default"}]})",
         "a second skin of type 1 (\"quarb_default\") is stored",
         [] {
             // Again the first entry wins, so frost stays although the second one names a valid
             // skin. No entry of type 0 is stored, so the multitool takes its default.
             EXPECT_EQ(Customization::currentQuarbSkin()->id, "quarb_frost");
             EXPECT_EQ(Customization::currentMultitoolSkin()->id, "multitool_default");
         }},
    };
    Run(cases);
}

// A value its field cannot take gets the field's default and one log line naming the record and
// the field; the rest of the record stays, and the stored text is kept aside.
TEST_F(UnreadableRecordsTest, ValuesOutOfRangeTakeTheirDefaults) {
    // The ranges in the expected log lines include both ends, and a value outside them is replaced
    // by the default, not moved to the nearest end.
    const Case cases[] = {
        {"language that names no language", "settings",
         R"({"brightness":0.5,"quality":1.0,"musicVolume":0.3,"SfxVolume":0.75,"sensitivity":0.5,)"
         R"("tutorialMode":false,"currentDifficulty":"hard","autoOrientation":true,"language":99})",
         "\"settings\": language: 99 names no language; the default 1 applies",
         [] {
             // 99 fits an integer but matches no language, so the default 1, English, applies. The
             // hard difficulty and the volume of 0.3 beside it stay.
             EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::English);
             EXPECT_FLOAT_EQ(Settings::data.musicVolume, 0.3f);
             EXPECT_EQ(Difficulty::currentMode()->id, "hard");
             // The whole record is compared to show that only the language changed, from 99 to 1,
             // and that the corrected record was saved during the load.
             EXPECT_EQ(
                 Stored("settings"),
                 R"({"brightness":0.5,"quality":1.0,"musicVolume":0.3,"SfxVolume":0.75,"sensitivity":0.5,)"
                 R"("tutorialMode":false,"currentDifficulty":"hard","autoOrientation":true,"language":1})");
             EXPECT_NE(Stored("settings.corrupt").find("\"language\":99"), std::string::npos);
         }},
        {"brightness no float holds", "settings",
         R"({"brightness":1e39,"quality":2.0,"musicVolume":0.3,"SfxVolume":7,"sensitivity":0.5,)"
         R"("tutorialMode":true,"currentDifficulty":"easy","autoOrientation":true,"language":3})",
         "\"settings\": /brightness: out of range: found 1e+39, more than a 32-bit float holds; the default "
         "applies",
         [] {
             // 1e39 is valid JSON and fits a double, but the largest 32-bit float is about 3.4e38.
             // Only this field's log line is counted; the volume of 7 is a second bad value in the
             // same record.
             EXPECT_FLOAT_EQ(Settings::data.brightness, 0.5f);
             // The default 0.75 applies; cutting 7 down to the top of the range would give a
             // different volume.
             EXPECT_FLOAT_EQ(Settings::data.SfxVolume, 0.75f) << "7 is above the range";
             EXPECT_FLOAT_EQ(Settings::data.quality, 2.0f);
             EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::Italian);
             EXPECT_NE(Stored("settings")
                           .find(R"({"brightness":0.5,"quality":2.0,"musicVolume":0.3,"SfxVolume":0.75,)"),
                       std::string::npos)
                 << Stored("settings");
         }},
        {"multitool skin in the monster slot", "customizations",
         R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"multitool_default"}]})",
         "\"multitool_default\" is a multitool skin, stored as the monster skin; the default monster skin "
         "applies",
         &GoldMultitoolAndTheDefaultMonster},
        {"negative item count", "inventory",
         R"({"itemValues":[{"id":"Cupcakes","value":-4},{"id":"Map","value":2}]})",
         "\"inventory\": count of \"Cupcakes\": -4 is out of range (0 to 2147483647); the default 0 applies",
         [] {
             // The entry is read as a count of 0 and the next item still loads with its 2.
             EXPECT_EQ(Inventory::GetItemCount("Cupcakes"), 0);
             EXPECT_EQ(Inventory::GetItemCount("Map"), 2);
             // The text kept aside is the record as it was stored, good entries included, not just
             // the entry that was refused.
             EXPECT_EQ(Stored("inventory.corrupt"),
                       R"({"itemValues":[{"id":"Cupcakes","value":-4},{"id":"Map","value":2}]})");
         }},
        {"play time the clock cannot count", "saveinfo",
         R"({"timePlayed":9223372036854775807,"secrets":["s1"],"currentChapter":"","chaptersAvailable":-2,"age":30})",
         "\"saveinfo\": timePlayed: 9223372036854775807 is out of range (0 to 922337203685); the default 0 "
         "applies",
         [] {
             // The default is 0, but the clock may add a little before this check, so it allows a
             // few seconds and not an exact value.
             EXPECT_LT(SaveInfo::data()->timePlayed, 10);
             // -2 is a second bad value in this record; it also becomes 0, while the age and the
             // secret are kept.
             EXPECT_EQ(SaveInfo::data()->chaptersAvailable, 0);
             EXPECT_EQ(SaveInfo::data()->age, 30);
             EXPECT_TRUE(SaveInfo::GetSecretStatus("s1"));
             // Changing the age writes the record again, which shows that the corrected count and
             // the kept secret reach storage together.
             SaveInfo::SetAge(31);
             EXPECT_NE(Stored("saveinfo")
                           .find(R"("secrets":["s1"],"currentChapter":"","chaptersAvailable":0,"age":31})"),
                       std::string::npos)
                 << Stored("saveinfo");
         }},
        {"age beyond 32 bits", "saveinfo",
         R"({"timePlayed":50,"secrets":[],"currentChapter":"","chaptersAvailable":0,"age":3000000000})",
         "\"saveinfo\": /age: out of range: expected an integer from -2147483648 to 2147483647, found "
         "3000000000",
         [] {
             // 3000000000 is above 2147483647, so the age goes back to -1, as if never set. The
             // play time keeps its stored 50, plus whatever the clock has added since.
             EXPECT_EQ(SaveInfo::data()->age, -1);
             EXPECT_GE(SaveInfo::data()->timePlayed, 50);
         }},
        {"negative wallet", "coins", R"({"coins":-20})",
         "\"coins\": coins: -20 is out of range (0 to 2147483647); the default 0 applies",
         [] {
             // The bad balance must not linger behind the 0: adding 5 stores 5, where the old -20
             // would have led to -15.
             EXPECT_EQ(Coins::numCoins(), 0);
             Coins::AddCoins(5);
             EXPECT_EQ(Stored("coins"), R"({"coins":5})");
         }},
    };
    Run(cases);
}

}  // namespace
