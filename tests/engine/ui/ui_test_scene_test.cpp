/*
 * Drives the UITest scene headlessly, with its assets loaded, to check that behaviour bound in
 * scene data responds to input and language changes. Each test starts from a freshly loaded
 * English scene that has run two frames. Taps go in as pointer events at screen positions, so
 * whatever lies on top at that point receives them.
 */
#include <gtest/gtest.h>

#include "common/glossa/glossa.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test_util.h"

using namespace engine;
using namespace engine::ui;
using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;

namespace {

class UiTestScene : public ::testing::Test {
  protected:
    // The language is set before loading because the tests compare exact strings. A failed load is
    // fatal here, so the test body does not run.
    void SetUp() override {
        Glossa::SetLanguage(GlossaLanguage::English);
        auto s = env.e->scenes().LoadScene("UITest");
        ASSERT_TRUE(s) << s.error();
        env.e->RunFrames(2);
    }
    // Taps the middle of a named element, as scripted input does.
    void TapAt(const std::string& name) {
        auto r = FindElementScreenRect(name);
        ASSERT_TRUE(r.has_value()) << name;
        env.ui->events().ProcessPointer(0, r->center(), PointerPhase::Began);
        env.ui->events().ProcessPointer(0, r->center(), PointerPhase::Ended);
        env.e->RunFrames(1);
    }
    uitest::UiEngine env{{1280, 720}, true};
};

TEST_F(UiTestScene, ButtonsBoundInDataOpenAndCloseThePanel) {
    auto* panel = GameObject::Find("Title")->transform()->root()->Find("Panel")->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    TapAt("OpenButton");
    EXPECT_TRUE(panel->activeSelf());
    // The panel's backdrop now covers the open button.
    TapAt("OpenButton");
    EXPECT_TRUE(panel->activeSelf());
    TapAt("SoundToggle");
    EXPECT_FALSE(GameObject::Find("SoundToggle")->GetComponent<Toggle>()->isOn());
    TapAt("NameField");
    // Text input names no target; it reaches NameField because the preceding tap gave it focus.
    env.ui->events().ProcessText("Quarb");
    EXPECT_EQ(GameObject::Find("NameField")->GetComponent<InputField>()->text(), "Quarb");
    EXPECT_FLOAT_EQ(GameObject::Find("VolumeSlider")->GetComponent<Slider>()->value(), 0.5f);
    TapAt("CloseButton");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UiTestScene, TextsFollowTheLanguage) {
    auto* title = GameObject::Find("Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "Interface test");
    EXPECT_EQ(title->font->path(), "assets/glossa/fonts/NotoSans-Bold.json");
    Glossa::SetLanguage(GlossaLanguage::Japanese);
    // Text and font change as soon as the language is set, before any frame runs. The glyph count
    // comes from the layout, which is why a frame is run before reading it.
    EXPECT_EQ(title->text, "インターフェースのテスト");
    EXPECT_EQ(title->font->path(), "assets/glossa/fonts/NotoSansCJK-JP-Bold.json");
    EXPECT_TRUE(title->font->isLoaded());
    env.e->RunFrames(1);
    EXPECT_EQ(title->layout().missingGlyphs, 0);
    auto* label =
        GameObject::Find("OpenButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text, "パネルを開く");
}

}  // namespace
