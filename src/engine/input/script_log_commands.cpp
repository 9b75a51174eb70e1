// The script commands over the log: `waitfor log TEXT [T]` waits for a line that contains TEXT
// (after the line the previous `waitfor log` matched) and fails the script when T runs out;
// `expect TEXT` fails it when no line so far contains TEXT.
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
        return ScriptLog::Said(text_) ? Status::Done
                                      : Fail(fmt::format("the log has not said \"{}\"", text_));
    }

  private:
    std::string text_;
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

}  // namespace
}  // namespace engine
