/*
 * Checks when a setting takes effect and when it is stored. Start-up applies the stored record, or
 * makes and stores the defaults, to the mixer volumes, the difficulty and the language. The Adjust
 * calls then change the live values, while the stored text stays as it was until a save. Heard
 * notes the quality and brightness events in order, so it has to be attached before the calls it
 * should hear.
 */
#include "systems/settings/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/glossa/device_language.h"
#include "common/glossa/glossa.h"
#include "systems/difficulty/difficulty.h"
#include "systems/profile_fixture.h"

namespace {

using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;

// The listeners are plain functions, so the list they fill is static. The letter tells the two
// events apart in one common sequence, which lets a test compare their order.
struct Heard {
    static inline std::vector<std::pair<char, float>> events;
    static void Quality(float v) { events.push_back({'q', v}); }
    static void Brightness(float v) { events.push_back({'b', v}); }
    static void Attach() {
        // The static list outlives a test, so events heard in an earlier one are dropped first.
        events.clear();
        Settings::qualityChangedEvent().AddListener(&Quality);
        Settings::brightnessChangedEvent().AddListener(&Brightness);
    }
};

class SettingsTest : public quarb_test::ProfileTest {
  protected:
    // Reads through the pointer at each call because Boot() builds a new audio engine.
    float Vca(const char* path) const { return audio_->vcaVolume(path); }
};

TEST_F(SettingsTest, FirstStartAppliesTheDefaultVolumesAndMode) {
    // Both volumes start at 1.0, so the 0.75 expected later shows that start-up really set them.
    ASSERT_TRUE(audio_->SetVcaVolume("vca:/Music", 1.0f));
    ASSERT_TRUE(audio_->SetVcaVolume("vca:/SFX", 1.0f));
    Heard::Attach();
    StartUp();
    EXPECT_FLOAT_EQ(Vca("vca:/Music"), 0.75f);
    EXPECT_FLOAT_EQ(Vca("vca:/SFX"), 0.75f);
    ASSERT_NE(Difficulty::currentMode(), nullptr);
    EXPECT_EQ(Difficulty::currentMode()->id, "normal");
    EXPECT_TRUE(Heard::events.empty()) << "making the defaults raises no change event";
    EXPECT_TRUE(Settings::loaded());
}

TEST_F(SettingsTest, FirstLaunchKeepsTheDeviceLanguage) {
    // Has to come before StartUp(), where the first record takes its language from the device.
    ASSERT_TRUE(Orvak::Glossa::DeviceLanguage::SetOverride("fr_FR.UTF-8"));
    StartUp();
    EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::French);
    EXPECT_EQ(Settings::data.language, GlossaLanguage::French);
    // The closing brace ties the match to the record's last field and to the single digit 2, which
    // is French.
    EXPECT_NE(Stored("settings").find("\"language\":2}"), std::string::npos);
}

TEST_F(SettingsTest, AStoredRecordIsAppliedInOrder) {
    Store("settings",
          R"({"brightness":0.25,"quality":0.0,"musicVolume":0.2,"SfxVolume":0.3,"sensitivity":0.9,)"
          R"("tutorialMode":false,"currentDifficulty":"hard","autoOrientation":false,"language":4})");
    // Attached before start-up, since a stored record raises its events while it loads; making the
    // defaults raises none.
    Heard::Attach();
    engine::Log::StartCapture();
    StartUp();
    EXPECT_TRUE(engine::Log::CapturedContains("landscape auto-rotation off"));
    engine::Log::StopCapture();
    // Quality comes before brightness here, and both carry the stored values.
    EXPECT_EQ(Heard::events, (std::vector<std::pair<char, float>>{{'q', 0.0f}, {'b', 0.25f}}));
    EXPECT_FLOAT_EQ(Vca("vca:/Music"), 0.2f);
    EXPECT_FLOAT_EQ(Vca("vca:/SFX"), 0.3f);
    EXPECT_EQ(Difficulty::currentMode()->id, "hard");
    EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::German);
    EXPECT_FLOAT_EQ(Settings::data.sensitivity, 0.9f);
    EXPECT_FALSE(Settings::data.tutorialMode);
}

TEST_F(SettingsTest, AStoredLanguageOfNoneBecomesEnglishAndIsSaved) {
    Store("settings",
          R"({"brightness":0.5,"quality":1.0,"musicVolume":0.75,"SfxVolume":0.75,"sensitivity":0.5,)"
          R"("tutorialMode":true,"currentDifficulty":"easy","autoOrientation":true,"language":0})");
    StartUp();
    EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::English);
    // 0 means no language was chosen. It becomes 1, English, in the stored text as well as in
    // memory.
    EXPECT_NE(Stored("settings").find("\"language\":1}"), std::string::npos);
}

TEST_F(SettingsTest, AdjustingAppliesAtOnceAndSavesNothing) {
    StartUp();
    const std::string saved = Stored("settings");
    Heard::Attach();
    Settings::AdjustMusic(0.2f);
    Settings::AdjustSfx(0.1f);
    Settings::AdjustBrightness(0.8f);
    Settings::AdjustQuality(2.0f);
    Settings::AdjustSensitivty(0.3f);
    Settings::AdjustTutorialMode(false);
    Settings::AdjustAutoOrientation(false);
    Settings::AdjustLanguage(GlossaLanguage::Korean);
    EXPECT_FLOAT_EQ(Vca("vca:/Music"), 0.2f);
    EXPECT_FLOAT_EQ(Vca("vca:/SFX"), 0.1f);
    // The order follows the calls above, brightness first, unlike the order in which a stored
    // record is applied.
    EXPECT_EQ(Heard::events, (std::vector<std::pair<char, float>>{{'b', 0.8f}, {'q', 2.0f}}));
    EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::English)
        << "the settings screen applies the language";
    // Eight settings were changed, yet the text is the same as before them.
    EXPECT_EQ(Stored("settings"), saved);

    // A restart before the screen saved brings back the saved volume.
    Boot();
    StartUp();
    EXPECT_FLOAT_EQ(Vca("vca:/Music"), 0.75f);
    // The adjusted 0.3 is gone too, so the restart read the stored record and kept nothing from
    // memory.
    EXPECT_FLOAT_EQ(Settings::data.sensitivity, 0.5f);
}

}  // namespace
