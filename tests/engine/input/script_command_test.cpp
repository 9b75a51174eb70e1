// Commands added to the input script language from outside the reader, and the two over the log.
#include "engine/input/script_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_manager.h"
#include "engine/input/scripted_input_source.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Runs for as many frames as its argument says, counting them; "fail" fails in its second frame.
struct Counter : ScriptCommand {
    explicit Counter(int frames, int* steps) : frames_(frames), steps_(steps) {}
    // The count goes up before the checks, so a count of 5 returns Running four times and Done on
    // the fifth step. A negative count never finishes and fails on step 2.
    Status Step(InputState&, float) override {
        ++*steps_;
        if (frames_ < 0 && *steps_ == 2) return Fail("it went wrong");
        return *steps_ >= frames_ && frames_ >= 0 ? Status::Done : Status::Running;
    }
    int frames_;
    int* steps_;
};

// Outside the command so that a test can read it after the command is gone. SetUp sets it back to
// zero.
int g_steps = 0;

// Registered during static initialisation, before a test reads a script. The function runs while
// the script is parsed and returns a factory, so a bad argument is reported at reading time and
// not in the middle of a run.
const ScriptCommandRegistrar g_counter(
    "testcount", [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
        float n;
        // The word "fail" is turned into -1, the negative count that Counter treats as a failure.
        if (a.tokens.size() == 1 && a.tokens[0] == "fail")
            return ScriptCommandFactory([] { return std::make_unique<Counter>(-1, &g_steps); });
        if (a.tokens.size() != 1 || !ParseScriptFloat(a.tokens[0], n))
            return Error{"\"testcount\" needs a count"};
        int frames = static_cast<int>(n);
        return ScriptCommandFactory([frames] { return std::make_unique<Counter>(frames, &g_steps); });
    });

// Keeps what was typed.
class Typist : public Behaviour {
    ENGINE_TYPE(Typist, Behaviour)
  public:
    std::string typed;
    void Update() override { typed += Input::inputString(); }
};

class ScriptCommandTest : public quarb_test::EngineTest {
  protected:
    // The base goes first because it provides engine_. The raw pointer is taken before the move,
    // which leaves the unique_ptr empty. Capture starts last, so lines from the start-up are not
    // in it.
    void SetUp() override {
        EngineTest::SetUp();
        g_steps = 0;
        auto input = std::make_unique<InputManager>();
        input_ = input.get();
        engine_->AddSubsystem(std::move(input));
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        EngineTest::TearDown();
    }
    // The input manager owns the source and the returned pointer is borrowed. A script that does
    // not parse records a failure and gives null.
    ScriptedInputSource* Load(const std::string& text) {
        auto s = ScriptedInputSource::FromText(text, "test.script");
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
        if (!s) return nullptr;
        return static_cast<ScriptedInputSource*>(input_->AddSource(std::move(*s)));
    }
    InputManager* input_ = nullptr;
};

// After three frames the command has taken three steps and holds back the next line. It finishes
// on its fifth, and the sixth frame leaves the count at 5.
TEST_F(ScriptCommandTest, ARegisteredCommandSpansFramesAndTheScriptGoesOnAfterIt) {
    auto* script = Load("testcount 5\nlog after\n");
    engine_->RunFrames(3);
    EXPECT_EQ(g_steps, 3);
    EXPECT_FALSE(script->finished());
    EXPECT_FALSE(Log::CapturedContains("script: after"));
    engine_->RunFrames(3);
    EXPECT_EQ(g_steps, 5);
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
    EXPECT_TRUE(Log::CapturedContains("script: after"));
}

TEST_F(ScriptCommandTest, AFailureStopsTheScriptNamesTheLineAndAsksToQuit) {
    auto* script = Load("wait 1\ntestcount fail\nlog never\n");
    engine_->RunFrames(5);
    EXPECT_TRUE(script->failed());
    EXPECT_TRUE(Log::CapturedContains("input script test.script:2 failed: it went wrong"));
    EXPECT_FALSE(Log::CapturedContains("script: never"));
    EXPECT_FALSE(Log::CapturedContains("input script test.script finished"));
    EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(ScriptCommandTest, WaitForLogTakesLinesInTheOrderWrittenAndTimesOut) {
    // The first wait takes the line already written, the second needs a new one.
    auto* script = Load("waitfor log \"door A\"\nwaitfor log \"door A\" 10\nlog done\n");
    Log::Info("door A opened");
    engine_->RunFrames(3);
    // Three frames are not enough to satisfy the second wait, because the old line was used up by
    // the first one.
    EXPECT_FALSE(script->finished());
    Log::Info("door A opened again");
    engine_->RunFrames(2);
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());

    // The number is a time-out in frames. Six frames are run, more than the four allowed.
    auto* late = Load("waitfor log \"never said\" 4\n");
    engine_->RunFrames(6);
    EXPECT_TRUE(late->failed());
    EXPECT_TRUE(
        Log::CapturedContains("test.script:1 failed: the log did not say \"never said\" within 4 frames"));
}

TEST_F(ScriptCommandTest, TypeLogTypesTheWordTheLastLogWaitFoundAfterItsText) {
    auto* typist = GameObject::Create("Typist")->AddComponent<Typist>();
    // {log} stands for the single word after the matched text, so the part in brackets is not
    // typed.
    Load("waitfor log \"note K0: \"\ntype {log}\n");
    Log::Info("note K0: 4821 (in the kitchen)");
    engine_->RunFrames(3);
    EXPECT_EQ(typist->typed, "4821");
}

// A tap at the element the log last named: a step of an atomic lock's way through.
TEST_F(ScriptCommandTest, TapLogTapsTheElementTheLastLogWaitFound) {
    std::vector<std::string> asked;
    // Stands in for the lookup of elements on screen: it notes the name asked for and answers with
    // a fixed point. One entry in the list shows that the tap resolved the name once.
    ScriptedInputSource::SetElementResolver([&asked](const std::string& name) -> std::optional<glm::vec2> {
        asked.push_back(name);
        return glm::vec2(10, 20);
    });
    auto* script = Load("waitfor log \"way step 1 is\"\ntap {log}\n");
    Log::Info("grid: way step 1 is GridPoint_0_1");
    engine_->RunFrames(4);
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(asked, std::vector<std::string>{"GridPoint_0_1"});
}

// Keeps the digit keys pressed, in order.
class KeyWatcher : public Behaviour {
    ENGINE_TYPE(KeyWatcher, Behaviour)
  public:
    std::string pressed;
    void Update() override {
        // Counts on the codes from Alpha0 to Alpha9 being consecutive. Key-down edges are used, so
        // a repeated digit is added twice only if the key was released in between.
        for (int d = 0; d < 10; ++d)
            if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d)))
                pressed += static_cast<char>('0' + d);
    }
};

// A note names a symbol, a later line says which wire shows it, and a code read from the log is
// pressed key by key, a repeated digit included.
TEST_F(ScriptCommandTest, LogWordsChainThroughExpectAndKeysPressesEachCharacter) {
    auto* watcher = GameObject::Create("Keys")->AddComponent<KeyWatcher>();
    // The first expect leaves fruit_pear in {log}, which completes the text of the second: "box W0
    // wire fruit_pear is". That one finds Wire_2, although its line was logged earlier, so expect
    // looks through the whole log. The wait then replaces the word with 7117 for keys.
    auto* script = Load(
        "expect symbol 0 reads\nexpect box W0 wire {log} is\nlog wire {log}\n"
        "waitfor log \"pin 3 reads\"\nkeys {log}\nlog typed\n");
    Log::Info("box W0 wire fruit_pear is Wire_2");
    Log::Info("note: symbol 0 reads fruit_pear");
    Log::Info("note: pin 3 reads 7117 under the letter Z");
    engine_->RunFrames(12);
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
    EXPECT_EQ(watcher->pressed, "7117");
    EXPECT_TRUE(Log::CapturedContains("script: wire Wire_2"));

    // The script parses; the unknown character is found when the command runs.
    auto* bad = Load("keys 12#\n");
    engine_->RunFrames(2);
    EXPECT_TRUE(bad->failed());
    EXPECT_TRUE(Log::CapturedContains("\"keys\": no key for '#'"));
}

TEST_F(ScriptCommandTest, ExpectChecksEverythingTheLogSaidSoFar) {
    auto* ok = Load("wait 1\nexpect the code is 1234\n");
    Log::Info("the code is 1234");
    engine_->RunFrames(2);
    EXPECT_FALSE(ok->failed());
    // Unlike waitfor, expect does not wait for a later line: text that has not been logged by then
    // is a failure.
    auto* bad = Load("expect a word unsaid\n");
    engine_->RunFrames(2);
    EXPECT_TRUE(bad->failed());
    EXPECT_TRUE(Log::CapturedContains("test.script:1 failed: the log has not said \"a word unsaid\""));
}

TEST(ScriptCommandParseTest, MistakesInRegisteredCommandsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (auto c :
         {Case{"testcount x\n", "bad.script:1: \"testcount\" needs a count"},
          Case{"wait 1\nwaitfor log\n", "bad.script:2: \"waitfor log\" needs a text"},
          Case{"waitfor log \"a b\" soon\n", "bad.script:1: \"waitfor log\" takes a text and a time-out"},
          Case{"expect\n", "bad.script:1: \"expect\" needs a text"},
          Case{"keys\n", "bad.script:1: \"keys\" needs the characters"}}) {
        auto s = ScriptedInputSource::FromText(c.text, "bad.script");
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
    }
}

}  // namespace
}  // namespace engine
