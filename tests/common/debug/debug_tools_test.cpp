/*
 * Checks the on-screen debug text, the tagged log and the components that force shader values.
 * Most tests boot an engine with their own settings, act through static calls or a scene, run
 * frames and read back the shown text, captured log or shader globals. The text buffer and the log
 * settings are static, so their state is shared by whatever runs in the same process. The
 * formatting test boots no engine and resets that static state itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/debug/debug_animatio_n_alignmnt.h"
#include "common/debug/debug_fps.h"
#include "common/debug/debug_hallucination.h"
#include "common/debug/debug_set_emission_value.h"
#include "common/debug/hud_debug.h"
#include "common/debug/scribbo.h"
#include "common/debug/scribbo_utility.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/shader.h"
#include "engine/ui/ui_operations.h"
#include "support/engine_fixture.h"

namespace {

using Orvak::Common::Utility::Scribbo;

// SetUp is emptied so that the base class does not boot with default settings; a test must
// therefore call Boot before it uses engine_. This Boot hides the base one, hence the qualified
// call inside it.
class DebugToolsTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {}  // each test boots with its own settings
    void Boot(bool releaseBuild, bool development = false, float frameTime = 1.0f / 60.0f) {
        auto c = quarb_test::TestConfig();
        c.development = development;
        c.headlessFrameTime = frameTime;
        EngineTest::Boot(c);
        // The release flag comes from a config asset loaded after the engine has booted, whereas
        // the development flag is part of the engine config.
        auto s = engine_->assets().LoadFromJson(
            {{"assets/application_config.json",
              {{"type", "ApplicationConfigData"}, {"releaseBuild", releaseBuild}}}});
        // A failed ASSERT here leaves only Boot; the calling test carries on.
        ASSERT_TRUE(s.ok()) << s.error();
    }
    HUD_Debug* MakeDisplay() { return engine::GameObject::Create("DebugText")->AddComponent<HUD_Debug>(); }
};

TEST_F(DebugToolsTest, ReleaseBuildShowsNothing) {
    Boot(true);
    auto* hud = MakeDisplay();
    for (int i = 0; i < 3; ++i) {
        HUD_Debug::AddLine("visible?");
        engine_->RunFrame();
        EXPECT_EQ(hud->text(), "");
        EXPECT_EQ(HUD_Debug::currentText(), "") << "the buffer still empties";
    }
}

TEST_F(DebugToolsTest, LinesShowForOneFrame) {
    Boot(false);
    auto* hud = MakeDisplay();
    EXPECT_EQ(HUD_Debug::instance(), hud);
    HUD_Debug::AddLine("one");
    HUD_Debug::AddText("two");
    // AddText adds no line break, so this empty line supplies the one after "two".
    HUD_Debug::AddLine("");
    engine_->RunFrame();
    EXPECT_EQ(hud->text(), "one\ntwo\n");
    engine_->RunFrame();
    EXPECT_EQ(hud->text(), "");
}

TEST_F(DebugToolsTest, BufferStaysBoundedWithoutADisplay) {
    Boot(false);
    const std::string line(100, 'x');
    // Each line is 100 letters, one to four digits and a line break, about 1.05 million characters
    // in all, with no frame run to empty the buffer.
    for (int i = 0; i < 10000; ++i)
        HUD_Debug::AddLine(line + std::to_string(i));
    const auto& text = HUD_Debug::currentText();
    EXPECT_LE(text.size(), HUD_Debug::kMaxBufferSize);
    EXPECT_NE(text.find("9999\n"), std::string::npos) << "the newest lines stay";
    EXPECT_EQ(text.front(), 'x') << "cut at a line start";
    // A single text of three times the limit, without line breaks to cut at, must be trimmed to
    // exactly the limit.
    HUD_Debug::AddText(std::string(3 * HUD_Debug::kMaxBufferSize, 'y'));
    EXPECT_EQ(HUD_Debug::currentText().size(), HUD_Debug::kMaxBufferSize);
}

TEST_F(DebugToolsTest, FrameRateLine) {
    Boot(false, false, 0.02f);
    auto* hud = MakeDisplay();
    DebugFPS::Initialize();
    // Three frames still give one line, since the text lasts one frame; 1 / 0.02 s is 50.00.
    engine_->RunFrames(3);
    EXPECT_EQ(hud->text(), "FPS: 50.00\n");
}

TEST_F(DebugToolsTest, ScribboPrintsOnlyInDevelopmentRuns) {
    Boot(false, false);
    engine::Log::StartCapture();
    Scribbo::Log("", "device line");
    EXPECT_FALSE(engine::Log::CapturedContains("device line"));
    engine::Log::StopCapture();

    Boot(false, true);
    engine::Log::StartCapture();
    Scribbo::Log("", "untagged line");
    Scribbo::Log("GameEvents", "dropped line");
    Scribbo::Log("", 42);
    EXPECT_TRUE(engine::Log::CapturedContains("untagged line"));
    EXPECT_FALSE(engine::Log::CapturedContains("dropped line"));
    EXPECT_TRUE(engine::Log::CapturedContains("42"));
    engine::Log::StopCapture();
}

TEST_F(DebugToolsTest, ShaderValueForcersActWhereASceneCarriesThem) {
    Boot(false);
    auto scene = scenes().LoadSceneFromJson("Debug", engine::Json::parse(R"({"objects":[
        {"id": 1, "name": "Forcers", "components": [
            {"type": "Debug_Hallucination"}, {"type": "Debug_SetEmissionValue"},
            {"type": "DebugAnimatioNAlignmnt", "_tra": 1}]}]})"),
                                            "scenes/Debug.json");
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto* forcers = engine::GameObject::Find("Forcers");
    EXPECT_EQ(forcers->GetComponent<DebugAnimatioNAlignmnt>()->_tra.get(), forcers->transform());

    // Zeroed first, so that the 1 read below must have been written during the two frames.
    engine::Shader::SetGlobalFloat("_HallucinationStrength", 0.0f);
    engine_->RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_HallucinationStrength"), 1.0f);

    // The emission switches are bound to buttons by operation name.
    auto* emission = forcers->GetComponent<Debug_SetEmissionValue>();
    // Going 0, 1, 0 shows that the value can be switched back after it was raised.
    for (float expected : {0.0f, 1.0f, 0.0f}) {
        const char* op = expected == 0.0f ? "SetTo0" : "SetTo1";
        auto* call = engine::ui::UiOperations::Find(emission, op);
        ASSERT_NE(call, nullptr) << op;
        call->call(emission, {});
        EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_EmissionValue"), expected) << op;
    }
}

TEST(ScribboFormatTest, TagsAndColours) {
    engine::StaticReset::ResetAll();
    EXPECT_EQ(Scribbo::Format("", "plain"), "plain");
    EXPECT_FALSE(Scribbo::Format("Unknown", "x").has_value());
    // Channels become two hex digits: 1.0 gives FF, 0.5 gives 80 (127.5 rounded up to 128) and 0.0
    // gives 00. Alpha is left out.
    Scribbo::settings.tags.push_back({"GameEvents", true, {1.0f, 0.5f, 0.0f, 1.0f}});
    Scribbo::settings.tags.push_back({"Muted", false, {}});
    EXPECT_EQ(Scribbo::Format("GameEvents", "hi"), "<color=#FF8000>[GameEvents]</color> hi");
    EXPECT_FALSE(Scribbo::Format("Muted", "x").has_value());
    // This overrides both an unknown tag and a disabled one; the unknown tag is drawn in black.
    Scribbo::settings.showAll = true;
    EXPECT_EQ(Scribbo::Format("Unknown", "x"), "<color=#000000>[Unknown]</color> x");
    // Drops only the prefix. "Muted" gets through because showAll is still on.
    Scribbo::settings.displayTags = false;
    EXPECT_EQ(Scribbo::Format("Muted", "x"), "x");
    Scribbo::settings.showAll = false;
    Scribbo::settings.showUntagged = false;
    EXPECT_FALSE(Scribbo::Format("", "x").has_value());
    EXPECT_EQ(Orvak::Common::Utility::ScribboUtility::LoadSettings(), nullptr);
    engine::StaticReset::ResetAll();
}

}  // namespace
