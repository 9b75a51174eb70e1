#pragma once
// Commands that other layers add to the input script language (the game steers its player with
// them). A command is parsed when the script loads and run when the script reaches its line; it
// may span frames and may fail, which stops the script with the line and the reason.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class InputState;

class ScriptCommand {
  public:
    enum class Status { Running, Done, Failed };
    virtual ~ScriptCommand() = default;
    // Runs in the frame the script reaches the command and in every later frame while it answers
    // Running. `deltaTime` is the frame's time.
    virtual Status Step(InputState& state, float deltaTime) = 0;
    // Why it failed, when Step answered Failed.
    const std::string& failure() const { return failure_; }

  protected:
    Status Fail(std::string reason) {
        failure_ = std::move(reason);
        return Status::Failed;
    }

  private:
    std::string failure_;
};

struct ScriptCommandArgs {
    std::vector<std::string> tokens;  // after the command's name; quotes removed
    std::string rest;                 // the rest of the line after the name, trimmed, unquoted
};

// Makes a fresh command each time the script reaches the line.
using ScriptCommandFactory = std::function<std::unique_ptr<ScriptCommand>()>;
// Checks the arguments at load; an error is reported as the line's mistake.
using ScriptCommandParser = std::function<Result<ScriptCommandFactory>(const ScriptCommandArgs&)>;

class ScriptCommands {
  public:
    // `name` is one word ("walkto") or two ("waitfor state"); a two-word name is matched first.
    static void Register(const std::string& name, ScriptCommandParser parser);
    static const ScriptCommandParser* Find(const std::string& name);

    // Where the game is, added to a failure's message ("the player is in 1_Foyer"); empty when
    // there is nothing to say.
    static void SetContext(std::function<std::string()> context);
    static std::string Context();

    // Called at the start of every frame a script runs in, before its commands (the game logs
    // what changed, so a run's log tells its story).
    static void SetWatcher(std::function<void()> watcher);
    static void Watch();
};

struct ScriptCommandRegistrar {
    ScriptCommandRegistrar(const char* name, ScriptCommandParser parser) {
        ScriptCommands::Register(name, std::move(parser));
    }
};

// A whole decimal number ("1.5", "-2"); false for anything more or less.
bool ParseScriptFloat(const std::string& text, float& out);

// A time limit in frames or in seconds.
struct ScriptDuration {
    int frames = 0;
    double seconds = -1.0;  // >= 0: in seconds
    bool Over(int framesSoFar, double secondsSoFar) const {
        return seconds >= 0.0 ? secondsSoFar + 1e-6 >= seconds : framesSoFar >= frames;
    }
    std::string ToString() const;
};

// "12" or "12 frames": frames; "1.5s", "1.5 s", "1.5 seconds": seconds. Reads tokens[i] and
// consumes 1 or 2 tokens.
bool ParseScriptDuration(const std::vector<std::string>& tokens, size_t& i, ScriptDuration& out);

}  // namespace engine
