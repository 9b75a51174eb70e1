/*
 * Checks how quality levels and screen settings together decide the size the scene is rendered at.
 * Levels come from the project's JSON file and a level sets the render scale and bloom; Screen
 * then applies the scale to the window size. Both keep static state, so the fixture resets it
 * before loading and again after each test.
 */
#include "engine/render/quality_settings.h"

#include <gtest/gtest.h>

#include "engine/core/startup_hooks.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

class QualitySettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::ResetAll();
        ASSERT_TRUE(QualitySettings::Load(QUARB_SOURCE_DIR "/data/project/quality.json").ok());
    }
    void TearDown() override { StaticReset::ResetAll(); }
};

struct LevelCase {
    int level;
    // Level 0 renders at a third of the window and level 1 at two thirds, rounded to whole pixels:
    // 1280 / 3 gives 427 and 1280 * 2 / 3 gives 853.
    glm::ivec2 renderSize;
    bool bloom;
};

class QualityLevelTest : public QualitySettingsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(QualityLevelTest, SetsRenderScaleAndBloom) {
    Screen::SetWindowSize(1280, 720);
    QualitySettings::SetQualityLevel(GetParam().level);
    EXPECT_EQ(Screen::renderSize(), GetParam().renderSize);
    EXPECT_EQ(QualitySettings::bloom(), GetParam().bloom);
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityLevelTest,
                         ::testing::Values(LevelCase{0, {427, 240}, false}, LevelCase{1, {853, 480}, false},
                                           LevelCase{2, {1280, 720}, true},
                                           // Out of range levels are clamped.
                                           LevelCase{7, {1280, 720}, true},
                                           LevelCase{-3, {427, 240}, false}));

TEST_F(QualitySettingsTest, ProjectDataHasThreeLevels) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(QualitySettingsTest, ResolutionRelativeToTheNativeDisplay) {
    // A 2400 x 1080 display: the game asks for 1600 x 720 at medium and 800 x 360 at low.
    Screen::SetNativeResolution(2400, 1080);
    Screen::SetWindowSize(2400, 1080);
    // The request is kept as a share of the native display: 1600 / 2400 is two thirds, 800 / 2400
    // one third. The last share holds when the window shrinks, so 1200 x 540 renders at 400 x 180.
    Screen::SetResolution(1600, 720, true);
    EXPECT_EQ(Screen::renderSize(), glm::ivec2(1600, 720));
    Screen::SetResolution(800, 360, true);
    EXPECT_EQ(Screen::renderSize(), glm::ivec2(800, 360));
    // A smaller window keeps the proportion.
    Screen::SetWindowSize(1200, 540);
    EXPECT_EQ(Screen::renderSize(), glm::ivec2(400, 180));
    EXPECT_TRUE(Screen::fullScreen());
}

TEST_F(QualitySettingsTest, BadFileKeepsTheBuiltInLevels) {
    // Drops the levels SetUp loaded; otherwise the count of three could come from the project
    // file.
    StaticReset::ResetAll();
    EXPECT_FALSE(QualitySettings::Load(QUARB_SOURCE_DIR "/data/project/layers.json").ok());
    EXPECT_EQ(QualitySettings::levels().size(), 3u);
}

}  // namespace
}  // namespace engine
