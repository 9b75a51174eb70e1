// The script commands over the log: `waitfor log TEXT [T]` waits for a line that contains TEXT
// (after the line the previous `waitfor log` matched) and fails the script when T runs out;
// `expect TEXT` fails it when no line so far contains TEXT; `keys TEXT` presses the key of each
// character in turn. In all three, "{log}" stands for the word found by the last match, so a
// script looks one line up by another and types a code read from a note.
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/input/script_command.h"
#include "engine/input/script_log.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr double kDefaultLogWaitSeconds = 10.0;

class WaitForLog final : public ScriptCommand {
  public:
    WaitForLog(std::string text, ScriptDuration limit) : text_(std::move(text)), limit_(limit) {}
    Status Step(InputState&, float deltaTime) override {
        if (frames_ == 0) text_ = ScriptLog::Substitute(text_);
        if (ScriptLog::TakeNext(text_)) return Status::Done;
        if (limit_.Over(frames_, seconds_))
            return Fail(fmt::format("the log did not say \"{}\" within {}", text_, limit_.ToString()));
        ++frames_;
        seconds_ += deltaTime;
        return Status::Running;
    }

  private:
    std::string text_;
    ScriptDuration limit_;
    int frames_ = 0;
    double seconds_ = 0.0;
};

class Expect final : public ScriptCommand {
  public:
    explicit Expect(std::string text) : text_(std::move(text)) {}
    Status Step(InputState&, float) override {
        text_ = ScriptLog::Substitute(text_);
        return ScriptLog::Said(text_) ? Status::Done
                                      : Fail(fmt::format("the log has not said \"{}\"", text_));
    }

  private:
    std::string text_;
};

// One character's key down for a frame, then up for a frame, as a hand types on a keypad.
class Keys final : public ScriptCommand {
  public:
    explicit Keys(std::string text) : text_(std::move(text)) {}
    Status Step(InputState& state, float) override {
        if (step_ == 0) {
            text_ = ScriptLog::Substitute(text_);
            for (char c : text_) {
                KeyCode k = KeyCodeFromName(std::string(1, c));
                if (k == KeyCode::None)
                    return Fail(fmt::format("\"keys\": no key for '{}' in \"{}\"", c, text_));
                keys_.push_back(k);
            }
            if (keys_.empty()) return Fail("\"keys\": nothing to press (the log's word is empty)");
        }
        const size_t key = static_cast<size_t>(step_ / 2);
        if (key >= keys_.size()) return Status::Done;
        state.SetKey(keys_[key], step_ % 2 == 0);
        ++step_;
        return Status::Running;
    }

  private:
    std::string text_;
    std::vector<KeyCode> keys_;
    int step_ = 0;
};

const ScriptCommandRegistrar g_waitForLog(
    "waitfor log", [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
        if (a.tokens.empty())
            return Error{"\"waitfor log\" needs a text (in double quotes when it has blanks)"};
        ScriptDuration limit{0, kDefaultLogWaitSeconds};
        if (a.tokens.size() > 1) {
            size_t i = 1;
            if (!ParseScriptDuration(a.tokens, i, limit) || i != a.tokens.size())
                return Error{"\"waitfor log\" takes a text and a time-out (waitfor log \"door opened\" 5s)"};
        }
        ScriptLog::Start();
        std::string text = a.tokens[0];
        return ScriptCommandFactory([text, limit] { return std::make_unique<WaitForLog>(text, limit); });
    });

const ScriptCommandRegistrar g_expect("expect",
                                      [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
                                          if (a.rest.empty()) return Error{"\"expect\" needs a text"};
                                          ScriptLog::Start();
                                          std::string text = a.rest;
                                          return ScriptCommandFactory(
                                              [text] { return std::make_unique<Expect>(text); });
                                      });

const ScriptCommandRegistrar g_keys("keys", [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
    if (a.rest.empty()) return Error{"\"keys\" needs the characters to press (keys 4821, keys {log})"};
    std::string text = a.rest;
    return ScriptCommandFactory([text] { return std::make_unique<Keys>(text); });
});

}  // namespace
}  // namespace engine
