#pragma once
// Scripted input for tests and `--script FILE`: key presses and holds, mouse moves and look
// motion, taps at screen points or at UI elements by name, text, waits in frames or seconds.
// The format is described in the README ("Scripted input").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/result.h"
#include "engine/input/input_source.h"
#include "engine/input/script_command.h"

namespace engine {

class ScriptedInputSource : public InputSource {
  public:
    // Finds the screen point (pixels, origin bottom-left) of a UI element by name; the UI layer
    // registers it. Empty when no such element is showing.
    using ElementResolver = std::function<std::optional<glm::vec2>(const std::string& name)>;
    static void SetElementResolver(ElementResolver resolver);
    static bool hasElementResolver();

    static Result<std::unique_ptr<ScriptedInputSource>> FromFile(const std::string& path);
    // `origin` names the script in messages.
    static Result<std::unique_ptr<ScriptedInputSource>> FromText(const std::string& text,
                                                                 const std::string& origin = "script");

    const char* name() const override { return "Script"; }
    void Poll(InputState& state, float deltaTime) override;
    bool finished() const { return next_ >= commands_.size() && !waiting(); }
    // A command failed (the script stopped there and asked the game to quit).
    bool failed() const { return failed_; }
    size_t commandCount() const { return commands_.size(); }

  private:
    enum class Op {
        Wait,
        Key,
        Hold,
        Press,
        Release,
        Mouse,
        Look,
        Tap,
        Scroll,
        Type,
        WaitFor,
        Quit,
        Log,
        Screenshot,
        Custom,  // a command another layer registered (ScriptCommands)

        TouchDown,
        TouchDrag,
        TouchLift,
        TouchCancel,
    };
    struct Point {
        float x = 0, y = 0;
        bool xPercent = false, yPercent = false;
    };
    struct Command {
        Op op;
        int line;
        std::string text;  // key name, element name, text
        Point point;
        glm::vec2 vec{0.0f};
        int frames = 0;
        double seconds = -1.0;  // >= 0: a wait in seconds
        bool byName = false;
        ScriptCommandFactory make;

        int finger = -1;  // the script's finger id of a touch command
    };
    struct Pending {
        int frames = 0;
        double seconds = -1.0;
        double elapsed = 0.0;
        std::function<void(InputState&)> perFrame;
        std::function<void(InputState&)> then;
        std::function<bool()> until;  // a wait that ends early when this holds
        bool active = false;
    };
    ScriptedInputSource() = default;
    bool waiting() const { return pending_.active || running_; }
    // Runs commands until one waits.
    void Run(InputState& state);
    void Execute(const Command& c, InputState& state);
    // Touch commands ("touch", "drag", "lift", "cancel"): false when `op` is none of them; else
    // fills `c`, or `error` when the line is bad.
    static bool ParseTouchCommand(const std::string& op, const std::vector<std::string>& t, Command& c,
                                  std::string& error);
    void ExecuteTouch(const Command& c, InputState& state);
    glm::vec2 Resolve(const Point& p) const;
    std::optional<glm::vec2> ResolveElement(const std::string& name) const;
    // Logs "FILE:LINE failed: reason; context", stops the script and asks the game to quit.
    void Fail(int line, const std::string& reason);

    std::string origin_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    Pending pending_;
    bool reportedEnd_ = false;
    bool failed_ = false;
    std::unique_ptr<ScriptCommand> running_;
    int runningLine_ = 0;

    // Where each of the script's fingers on the screen is.
    std::map<int, glm::vec2> fingers_;
};

}  // namespace engine
