/*
 * Runs text scripts through a real engine and checks the key, touch, text and look input that a
 * component sees frame by frame. The fixture gives the engine an InputManager, each script goes in
 * as one of its sources, and RunFrames then drives both the script and the Walker, whose recorded
 * fields are compared. Frames count from 1, so a first command acts in frame 1. A tap whose target
 * cannot be resolved is logged, whereas text that does not parse is refused by FromText.
 */
#include "engine/input/scripted_input_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/input/input.h"
#include "engine/input/input_manager.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Walks forward while W is held and remembers every tap.
class Walker : public Behaviour {
    ENGINE_TYPE(Walker, Behaviour)
  public:
    float z = 0.0f;
    std::vector<glm::vec2> taps;
    // Frame numbers of the press and release edges, so a test can tell one long hold from several
    // presses.
    std::vector<int64_t> downFrames, upFrames;
    std::string typed;
    glm::vec2 look{0.0f};
    void Update() override {
        if (Input::GetKey(KeyCode::W)) z += 1.0f;
        if (Input::GetKeyDown("w")) downFrames.push_back(Time::frameCount());
        if (Input::GetKeyUp("w")) upFrames.push_back(Time::frameCount());
        // Testing for Began records a finger once, in the frame it lands, and not again while it
        // rests. The count is checked first because there may be no touch 0 to ask for.
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
            taps.push_back(Input::GetTouch(0).position);
        typed += Input::inputString();
        look += glm::vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
    }
};

class ScriptedInputTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto input = std::make_unique<InputManager>();
        // Taken before the move below, which leaves the unique_ptr null; the engine owns the
        // manager from then on.
        input_ = input.get();
        engine_->AddSubsystem(std::move(input));
        // Percentage taps are worked out against this size, so 50% 10% lands at (500, 50).
        Screen::SetWindowSize(1000, 500);
        walker_ = GameObject::Create("Walker")->AddComponent<Walker>();
    }
    // Hands the parsed source to the manager and returns a borrowed pointer to it. A script that
    // fails to parse marks the test failed and gives null, since EXPECT_TRUE does not end the
    // test.
    ScriptedInputSource* Load(const std::string& text) {
        auto s = ScriptedInputSource::FromText(text, "test.script");
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
        if (!s) return nullptr;
        return static_cast<ScriptedInputSource*>(input_->AddSource(std::move(*s)));
    }
    InputManager* input_ = nullptr;
    Walker* walker_ = nullptr;
};

TEST_F(ScriptedInputTest, HoldDrivesABehaviourForExactlyThoseFrames) {
    auto* script = Load("wait 2\nhold w 10\nwait 5\n");
    // Waiting takes frames 1 and 2, the key is down in frames 3 to 12 and the release shows in
    // frame 13. z gains 1.0 in each of the ten held frames.
    engine_->RunFrames(30);
    EXPECT_EQ(walker_->z, 10.0f);
    ASSERT_EQ(walker_->downFrames.size(), 1u);
    ASSERT_EQ(walker_->upFrames.size(), 1u);
    EXPECT_EQ(walker_->downFrames[0], 3);
    EXPECT_EQ(walker_->upFrames[0], 13);
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptedInputTest, WaitInSecondsCountsRealTime) {
    // Headless frames are 1/60 s: half a second is 30 frames.
    Load("wait 0.5s\nkey w\n");
    engine_->RunFrames(40);
    ASSERT_EQ(walker_->downFrames.size(), 1u);
    // The wait fills frames 1 to 30. The key command then holds w for a single frame, which is why
    // z ends at 1.
    EXPECT_EQ(walker_->downFrames[0], 31);
    EXPECT_EQ(walker_->z, 1.0f);
}

TEST_F(ScriptedInputTest, TapsAtPointsAndPercentages) {
    Load("tap 100 200\nwait 1\ntap 50% 10%\n");
    engine_->RunFrames(6);
    ASSERT_EQ(walker_->taps.size(), 2u);
    EXPECT_EQ(walker_->taps[0], glm::vec2(100, 200));
    EXPECT_NEAR(walker_->taps[1].x, 500.0f, 1e-3f);
    EXPECT_NEAR(walker_->taps[1].y, 50.0f, 1e-3f);
}

TEST_F(ScriptedInputTest, TapAtAUiElementUsesTheResolver) {
    ScriptedInputSource::SetElementResolver([](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "Play Button") return glm::vec2(320, 240);
        return std::nullopt;
    });
    Log::StartCapture();
    // Both names go through the resolver. The nullopt for Missing becomes a log line with the
    // script's name and line number, and no touch is made.
    Load("tap \"Play Button\"\ntap Missing\n");
    engine_->RunFrames(4);
    ASSERT_EQ(walker_->taps.size(), 1u);
    EXPECT_EQ(walker_->taps[0], glm::vec2(320, 240));
    EXPECT_TRUE(
        Log::CapturedContains("test.script:2: cannot tap \"Missing\": no such UI element is showing"));
    Log::StopCapture();
}

TEST_F(ScriptedInputTest, TapByNameWithoutAResolverLogsAnError) {
    Log::StartCapture();
    Load("tap Settings\n");
    engine_->RunFrames(2);
    EXPECT_TRUE(walker_->taps.empty());
    EXPECT_TRUE(Log::CapturedContains("cannot tap \"Settings\": no UI element resolver is registered"));
    Log::StopCapture();
}

TEST_F(ScriptedInputTest, WaitForEndsWhenTheElementShows) {
    // The element appears from frame 10 on, and the key goes down in that same frame: ending the
    // wait costs no frame of its own.
    ScriptedInputSource::SetElementResolver([](const std::string&) -> std::optional<glm::vec2> {
        if (Time::frameCount() >= 10) return glm::vec2(1, 1);
        return std::nullopt;
    });
    Load("waitfor Menu\nkey w\n");
    engine_->RunFrames(15);
    ASSERT_EQ(walker_->downFrames.size(), 1u);
    EXPECT_EQ(walker_->downFrames[0], 10);
}

TEST_F(ScriptedInputTest, TypeAndLook) {
    Load("type \"hello there\"\nlook 10 -5 3\n");
    engine_->RunFrames(5);
    EXPECT_EQ(walker_->typed, "hello there");
    // Walker sums the axis values over the frames: 10 and -5 over 3 frames, scaled by 0.1, give
    // 3.0 and -1.5.
    EXPECT_NEAR(walker_->look.x, 3.0f, 1e-5f);
    EXPECT_NEAR(walker_->look.y, -1.5f, 1e-5f);
}

struct BadScriptCase {
    const char* text;
    const char* message;
};

class ScriptParseErrorTest : public ::testing::TestWithParam<BadScriptCase> {};

TEST_P(ScriptParseErrorTest, NamesTheLine) {
    auto s = ScriptedInputSource::FromText(GetParam().text, "bad.script");
    ASSERT_FALSE(s.ok());
    // A substring match lets a case give just the start of a message or, as the last one does,
    // leave out the file and line.
    EXPECT_NE(s.error().find(GetParam().message), std::string::npos) << s.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptParseErrorTest,
                         ::testing::Values(BadScriptCase{"jump\n", "bad.script:1: unknown command \"jump\""},
                                           BadScriptCase{"# ok\nkey nokey\n",
                                                         "bad.script:2: unknown key \"nokey\""},
                                           BadScriptCase{"wait soon\n", "bad.script:1: \"wait\" needs"},
                                           BadScriptCase{"hold w\n", "bad.script:1: \"hold\" needs"},
                                           BadScriptCase{"mouse 1\n", "bad.script:1: \"mouse\" needs"},
                                           BadScriptCase{"tap \"open\n", "bad.script:1: unclosed quote"},
                                           BadScriptCase{"wait 2 3\n", "unexpected \"3\""}));

TEST_F(ScriptedInputTest, Fire3IsLeftShiftAndAnUnknownButtonReadsFalseLogged) {
    Load("press LeftShift\n");
    engine_->RunFrames(2);
    // The script presses the key and has no release, so the button still reads as held here, after
    // the frames have run.
    EXPECT_TRUE(Input::GetButton("Fire3"));
    Log::StartCapture();
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_TRUE(Log::CapturedContains("Input Button Fire9 is not setup."));
    Log::StopCapture();
}

}  // namespace
}  // namespace engine
