/*
 * Checks how the player's display settings reach the engine. Components on a game object apply the
 * current setting when they are created and then follow the change events that the
 * Settings::Adjust calls raise. The results are read from the engine's quality level, render size
 * and post-processing profile. Render sizes are fractions of the native resolution, so SetUp()
 * fixes that first.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/post_process_profile.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "systems/settings/brightness.h"
#include "systems/settings/framerate_control.h"
#include "systems/settings/native_resolution.h"
#include "systems/settings/quality.h"
#include "systems/settings/settings.h"

namespace {

class DisplaySettingsTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screen size is set before Initialize(), which takes the native width and height from
        // it.
        engine::Screen::SetNativeResolution(2400, 1080);
        engine::Screen::SetWindowSize(2400, 1080);
        NativeResolution::Initialize();
    }
};

TEST_F(DisplaySettingsTest, NativeResolutionIsLogged) {
    engine::Log::StartCapture();
    NativeResolution::Initialize();
    EXPECT_TRUE(engine::Log::CapturedContains("NATIVE resolution  2400 1080"));
    engine::Log::StopCapture();
    EXPECT_EQ(NativeResolution::nativeWidth(), 2400);
    EXPECT_EQ(NativeResolution::nativeHeight(), 1080);
}

TEST_F(DisplaySettingsTest, QualityRoundsToALevelWithItsResolutionAndBloom) {
    struct Case {
        float quality;
        int level;
        int width, height;
        bool bloom;
    };
    // Halves go to the even level: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2, where rounding halves
    // up would make the first one 1. The levels render at one third, two thirds and the whole of
    // 2400 by 1080, and only level 2 has bloom.
    const Case cases[] = {
        {0.5f, 0, 800, 360, false}, {1.5f, 2, 2400, 1080, true}, {1.0f, 1, 1600, 720, false},
        {0.4f, 0, 800, 360, false}, {2.0f, 2, 2400, 1080, true}, {2.5f, 2, 2400, 1080, true},
        {0.0f, 0, 800, 360, false},
    };
    // Set before the component exists, so the level of 1 checked below can only come from its
    // creation and not from a change event.
    Settings::data.quality = 1.0f;
    auto* go = engine::GameObject::Create("Display");
    auto* quality = go->AddComponent<Quality>();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1) << "applied when created";
    for (auto& c : cases) {
        Settings::AdjustQuality(c.quality);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level) << c.quality;
        EXPECT_EQ(engine::Screen::renderSize(), glm::ivec2(c.width, c.height)) << c.quality;
        EXPECT_EQ(engine::PostProcessProfile::active()->bloom, c.bloom) << c.quality;
    }
    engine::Object::DestroyImmediate(go);
    Settings::AdjustQuality(1.0f);  // no listener left
    // The last case left level 0, so the setting of 1.0 would show as level 1 if the destroyed
    // component still listened.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    (void)quality;
}

TEST_F(DisplaySettingsTest, BrightnessMapsOntoThePostProcessingRange) {
    Settings::data.brightness = 0.5f;
    auto* go = engine::GameObject::Create("Display");
    go->AddComponent<Brightness>();
    EXPECT_FLOAT_EQ(engine::PostProcessProfile::active()->brightness, 0.0f);
    // The setting maps in a straight line, (setting - 0.5) * 100, so 0.75 gives 25 and the middle
    // leaves the picture unchanged at 0.
    const std::pair<float, float> cases[] = {{0.0f, -50.0f}, {1.0f, 50.0f}, {0.75f, 25.0f}};
    for (auto [setting, expected] : cases) {
        Settings::AdjustBrightness(setting);
        EXPECT_FLOAT_EQ(engine::PostProcessProfile::active()->brightness, expected) << setting;
    }
}

TEST_F(DisplaySettingsTest, TheFrameRateTargetIsSixty) {
    FramerateControl::Initialize();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

}  // namespace
