/*
 * Turns a text script into a list of commands and plays them into an InputState, one Poll at a
 * time. FromText checks key names, points and durations up front, while UI element names,
 * percentages and "{log}" are resolved only when a command runs. Run executes commands back to
 * back until one has to wait; the wait sits either in pending_ (frames, seconds or a condition) or
 * in running_ (a registered command that is not done). Poll first advances that wait and, once it
 * is over, goes on with the next lines in the same call.
 */
#include "engine/input/scripted_input_source.h"

#include <cctype>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/input/key_code.h"
#include "engine/input/script_command.h"
#include "engine/input/script_log.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"

namespace engine {
namespace {

// The function-local static is built on the first call, so a call made during another file's
// static initialisation still finds a constructed object.
ScriptedInputSource::ElementResolver& Resolver() {
    static ScriptedInputSource::ElementResolver r;
    return r;
}
// Hands over a callback that empties the resolver; once it has run, hasElementResolver() is false
// until a resolver is set again.
const StaticResetRegistrar g_reset("ScriptedInputSource", [] { Resolver() = nullptr; });

constexpr double kDefaultWaitForSeconds = 10.0;

// Splits on blanks; "double quotes" keep blanks inside one token.
Result<std::vector<std::string>> Tokenise(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size()) break;
        // A '#' starts a comment only where a token would begin; inside a word, as in a#b, it is
        // an ordinary character.
        if (line[i] == '#') break;
        std::string tok;
        // A quote counts only at the start of a token. The closing quote ends the token even with
        // no blank after it, and "" gives an empty token.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return Error{"unclosed quote"};
            tok = line.substr(i + 1, end - i - 1);
            i = end + 1;
            out.push_back(tok);
            continue;
        }
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            tok += line[i++];
        out.push_back(tok);
    }
    return out;
}

// Splits a ScriptDuration into the two fields a Command stores. On failure frames and seconds keep
// their old values; on success both are overwritten, and i has moved past the duration.
bool ParseDuration(const std::vector<std::string>& t, size_t& i, int& frames, double& seconds) {
    ScriptDuration d;
    if (!ParseScriptDuration(t, i, d)) return false;
    frames = d.frames;
    seconds = d.seconds;
    return true;
}

// Keeps the number as written and only notes the unit: "50%" gives v = 50 and percent = true.
// Resolve turns it into pixels later.
bool ParseCoord(const std::string& s, float& v, bool& percent) {
    std::string a = s;
    percent = !a.empty() && a.back() == '%';
    if (percent) a.pop_back();
    return ParseScriptFloat(a, v);
}

// Returns the text after `first` from the raw line rather than from the tokens, so inner blanks
// and a later '#' are kept. For `type "a b"` and "type" it skips the blank, trims the end and
// strips the outer quotes, which leaves a b.
std::string Rest(const std::string& line, const std::string& first) {
    size_t p = line.find(first);
    p = p == std::string::npos ? line.size() : p + first.size();
    while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p])))
        ++p;
    std::string s = line.substr(p);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

void ScriptedInputSource::SetElementResolver(ElementResolver resolver) {
    Resolver() = std::move(resolver);
}
bool ScriptedInputSource::hasElementResolver() {
    return static_cast<bool>(Resolver());
}

Result<std::unique_ptr<ScriptedInputSource>> ScriptedInputSource::FromFile(const std::string& path) {
    auto text = ReadTextFile(path);
    if (!text) return Error{"cannot read the input script: " + text.error()};
    return FromText(*text, path);
}

// Parses the whole text even after a bad line, so one run reports every faulty line. Any error
// discards the half-built source, so a script is either loaded completely or not at all.
Result<std::unique_ptr<ScriptedInputSource>> ScriptedInputSource::FromText(const std::string& text,
                                                                           const std::string& origin) {
    std::unique_ptr<ScriptedInputSource> s(new ScriptedInputSource());
    s->origin_ = origin;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::string errors;
    // lineNo is captured by reference, so each message carries the number of the line being parsed
    // at that moment.
    auto fail = [&](const std::string& m) {
        errors += origin + ":" + std::to_string(lineNo) + ": " + m + "\n";
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // getline cuts at '\n' only, so a file with CRLF line ends leaves a '\r' here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto tokens = Tokenise(line);
        if (!tokens) {
            fail(tokens.error());
            continue;
        }
        auto& t = *tokens;
        if (t.empty()) continue;
        Command c{};
        c.line = lineNo;
        std::string op = t[0];
        // Only op is lowered. t[0] keeps its spelling because Rest searches the raw line for it,
        // and that search is case-sensitive.
        for (auto& ch : op)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Index of the first token no command has used yet. Each branch moves it past its
        // arguments, and the check after the chain rejects what is left: "quit now" fails with
        // unexpected "now".
        size_t i = 1;
        // Checks the key name while parsing, so Execute can convert c.text without testing for
        // KeyCode::None.
        auto keyArg = [&]() -> bool {
            if (t.size() < 2) {
                fail("\"" + op + "\" needs a key name");
                return false;
            }
            if (KeyCodeFromName(t[1]) == KeyCode::None) {
                fail("unknown key \"" + t[1] + "\"");
                return false;
            }
            c.text = t[1];
            i = 2;
            return true;
        };
        auto point = [&](size_t at) -> bool {
            return at + 1 < t.size() && ParseCoord(t[at], c.point.x, c.point.xPercent) &&
                   ParseCoord(t[at + 1], c.point.y, c.point.yPercent);
        };
        bool ok = true;
        const ScriptCommandParser* custom = nullptr;
        size_t nameTokens = 1;
        // Registered commands are tried before the built-in ones, and two-word names before
        // one-word names. That is how "waitfor log" reaches its own parser while "waitfor" with
        // another word falls through to the built-in branch.
        if (t.size() >= 2) {
            std::string two = op + " " + t[1];
            for (auto& ch : two)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if ((custom = ScriptCommands::Find(two))) nameTokens = 2;
        }
        if (!custom) custom = ScriptCommands::Find(op);
        if (custom) {
            c.op = Op::Custom;
            ScriptCommandArgs args;
            // For `waitfor log "door opened" 5s`, nameTokens is 2, so tokens holds door opened and
            // 5s, and rest is the raw text after log, quotes included.
            args.tokens.assign(t.begin() + static_cast<std::ptrdiff_t>(nameTokens), t.end());
            args.rest = Rest(line, t[nameTokens - 1]);
            auto made = (*custom)(args);
            if (made) {
                c.make = std::move(*made);
            } else {
                ok = false;
                fail(made.error());
            }
            // The registered parser judges its own arguments, so the leftover check is told that
            // nothing remains.
            i = t.size();
        } else if (op == "wait") {
            c.op = Op::Wait;
            ok = ParseDuration(t, i, c.frames, c.seconds);
            if (!ok) fail("\"wait\" needs a number of frames or seconds (\"wait 10\", \"wait 1.5s\")");
        } else if (op == "key") {
            c.op = Op::Key;
            ok = keyArg();
        } else if (op == "hold") {
            c.op = Op::Hold;
            ok = keyArg();
            if (ok && !ParseDuration(t, i, c.frames, c.seconds)) {
                fail("\"hold\" needs a key and a duration (\"hold w 30\", \"hold w 0.5s\")");
                ok = false;
            }
        } else if (op == "press") {
            c.op = Op::Press;
            ok = keyArg();
        } else if (op == "release") {
            c.op = Op::Release;
            ok = keyArg();
        } else if (op == "mouse") {
            c.op = Op::Mouse;
            ok = point(1);
            i = 3;
            if (!ok) fail("\"mouse\" needs a screen point (\"mouse 640 360\", \"mouse 50% 50%\")");
        } else if (op == "look") {
            c.op = Op::Look;
            ok = t.size() >= 3 && ParseScriptFloat(t[1], c.vec.x) && ParseScriptFloat(t[2], c.vec.y);
            i = 3;
            // One frame is the default, so a bare "look 5 0" is a single motion with no wait.
            c.frames = 1;
            if (ok && i < t.size()) ok = ParseDuration(t, i, c.frames, c.seconds);
            if (!ok) fail("\"look\" needs a motion in pixels and an optional duration (\"look 5 0 30\")");
        } else if (op == "tap" || op == "click") {
            c.op = Op::Tap;
            // Exactly two arguments that both read as coordinates make a point. Everything else is
            // a name: "tap 50% 20%" is a point, while "tap Start Game" looks for the element Start
            // Game.
            if (t.size() == 3 && point(1)) {
                i = 3;
            } else if (t.size() >= 2) {
                c.byName = true;
                c.text = Rest(line, t[0]);
                i = t.size();
            } else {
                ok = false;
                fail("\"tap\" needs a screen point or a UI element's name");
            }
        } else if (op == "scroll") {
            c.op = Op::Scroll;
            ok = t.size() >= 2 && ParseScriptFloat(t[1], c.vec.y);
            i = 2;
            if (!ok) fail("\"scroll\" needs a number of wheel steps");
        } else if (op == "type") {
            c.op = Op::Type;
            c.text = Rest(line, t[0]);
            i = t.size();
        } else if (op == "waitfor") {
            c.op = Op::WaitFor;
            if (t.size() < 2) {
                ok = false;
                fail("\"waitfor\" needs a UI element's name");
            } else {
                c.text = t[1];
                i = 2;
                // The default goes in first; a time-out on the line replaces both frames and
                // seconds.
                c.seconds = kDefaultWaitForSeconds;
                if (i < t.size() && !ParseDuration(t, i, c.frames, c.seconds)) {
                    ok = false;
                    fail("bad time-out for \"waitfor\"");
                }
            }
        } else if (op == "quit") {
            c.op = Op::Quit;
        } else if (op == "log") {
            c.op = Op::Log;
            c.text = Rest(line, t[0]);
            i = t.size();
        } else if (op == "screenshot") {
            c.op = Op::Screenshot;
            c.text = Rest(line, t[0]);
            i = t.size();
            if (c.text.empty()) {
                ok = false;
                fail("\"screenshot\" needs a file");
            }
        } else if (std::string error; ParseTouchCommand(op, t, c, error)) {
            // The touch parser has already refused surplus tokens itself, so the general check is
            // skipped.
            i = t.size();
            ok = error.empty();
            if (!ok) fail(error);
        } else {
            ok = false;
            fail("unknown command \"" + t[0] + "\"");
        }
        if (ok && i < t.size()) {
            fail("unexpected \"" + t[i] + "\" after \"" + t[0] + "\"");
            ok = false;
        }
        if (ok) s->commands_.push_back(std::move(c));
    }
    if (!errors.empty()) {
        // Drops the newline after the last message, as each message was added with one.
        errors.pop_back();
        return Error{errors};
    }
    return s;
}

// Runs when the command executes, so percentages follow the screen size of that moment: 50% of a
// width of 1280 is 640. Plain numbers pass through as pixels.
glm::vec2 ScriptedInputSource::Resolve(const Point& p) const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    return {p.xPercent ? p.x * 0.01f * w : p.x, p.yPercent ? p.y * 0.01f * h : p.y};
}

// Empty both when no resolver is registered and when the resolver finds nothing; a caller that
// must tell these apart checks Resolver() itself.
std::optional<glm::vec2> ScriptedInputSource::ResolveElement(const std::string& name) const {
    if (!Resolver()) return std::nullopt;
    return Resolver()(name);
}

void ScriptedInputSource::Poll(InputState& state, float deltaTime) {
    ScriptCommands::Watch();
    // At most one of running_ and pending_ is in force, because Run stops as soon as either is
    // set. The failure text has to be read before reset() destroys the command.
    if (running_) {
        auto status = running_->Step(state, deltaTime);
        if (status == ScriptCommand::Status::Running) return;
        if (status == ScriptCommand::Status::Failed) Fail(runningLine_, running_->failure());
        running_.reset();
    }
    if (pending_.active) {
        auto& p = pending_;
        bool done;
        // The condition is tested before the clock, so an element that appears on the last frame
        // of a time-out still counts as found.
        if (p.until && p.until()) {
            done = true;
        } else if (p.seconds >= 0.0) {
            p.elapsed += deltaTime;
            if (p.perFrame) p.perFrame(state);
            // The small margin absorbs rounding in the summed frame times, which could otherwise
            // fall just short and cost one more frame.
            done = p.elapsed + 1e-6 >= p.seconds;
        } else {
            --p.frames;
            if (p.perFrame) p.perFrame(state);
            done = p.frames <= 0;
        }
        if (!done) return;
        // Takes the callback out before the reset destroys it. The reset also clears perFrame and
        // until, so they do not carry over into the next wait.
        auto then = std::move(p.then);
        p = Pending{};
        if (then) then(state);
    }
    Run(state);
}

void ScriptedInputSource::Run(InputState& state) {
    // next_ is advanced before Execute is entered, so when Fail moves it to the end of the list
    // from inside, that value stands.
    while (!waiting() && next_ < commands_.size())
        Execute(commands_[next_++], state);
    // Poll keeps calling this after the last command; reportedEnd_ limits the message to one, and
    // a failed script does not report that it finished.
    if (!waiting() && next_ >= commands_.size() && !reportedEnd_ && !failed_) {
        reportedEnd_ = true;
        Log::Info("input script {} finished", origin_);
    }
}

void ScriptedInputSource::Execute(const Command& c, InputState& state) {
    // Starts a wait. Poll counts seconds when seconds >= 0 and frames otherwise, hence the -1.0
    // for waits in frames. "wait 0" leaves pending_ inactive and the script runs straight on.
    // Callbacks are attached after this call.
    auto waitFor = [&](int frames, double seconds) {
        pending_.active = frames > 0 || seconds > 0.0;
        pending_.frames = frames;
        pending_.seconds = seconds;
        pending_.elapsed = 0.0;
    };
    switch (c.op) {
        case Op::Wait:
            waitFor(c.frames, c.seconds);
            break;
        case Op::Key: {
            KeyCode k = KeyCodeFromName(c.text);
            state.SetKey(k, true);
            // Down now, up on the next Poll, which then goes on with the following command.
            waitFor(1, -1.0);
            pending_.then = [k](InputState& s) { s.SetKey(k, false); };
            break;
        }
        case Op::Hold: {
            KeyCode k = KeyCodeFromName(c.text);
            state.SetKey(k, true);
            // At least one frame, so that even a zero-length hold makes pending_ active; the key
            // is let go by `then`, which runs only when a wait ends.
            waitFor(std::max(1, c.frames), c.seconds);
            pending_.then = [k](InputState& s) { s.SetKey(k, false); };
            break;
        }
        case Op::Press:
            state.SetKey(KeyCodeFromName(c.text), true);
            break;
        case Op::Release:
            state.SetKey(KeyCodeFromName(c.text), false);
            break;
        case Op::Mouse:
            state.SetMousePosition(Resolve(c.point));
            break;
        case Op::Look: {
            glm::vec2 d = c.vec;
            state.MoveMouse(d);
            if (c.seconds >= 0.0 || c.frames > 1) {
                // The first motion was made above, so a wait in frames covers the rest: "look 5 0
                // 30" moves once now and 29 times from Poll, 150 pixels in all.
                waitFor(c.seconds >= 0.0 ? 0 : c.frames - 1, c.seconds);
                pending_.perFrame = [d](InputState& s) { s.MoveMouse(d); };
            }
            break;
        }
        case Op::Tap: {
            glm::vec2 p;
            if (c.byName) {
                // "{log}" taps what the log last named (a step of an atomic lock's way through).
                const std::string name = ScriptLog::Substitute(c.text);
                auto found = ResolveElement(name);
                if (!found) {
                    if (!Resolver())
                        Log::Error("{}:{}: cannot tap \"{}\": no UI element resolver is registered", origin_,
                                   c.line, name);
                    else
                        Log::Error("{}:{}: cannot tap \"{}\": no such UI element is showing", origin_, c.line,
                                   name);
                    // A missing element is logged, but the script carries on with the next
                    // command; failed_ stays false.
                    break;
                }
                p = *found;
            } else {
                p = Resolve(c.point);
            }
            // The pointer is moved before the button goes down, so the press happens at the
            // target.
            state.SetMousePosition(p);
            state.SetMouseButton(0, true);
            waitFor(1, -1.0);
            pending_.then = [](InputState& s) { s.SetMouseButton(0, false); };
            break;
        }
        case Op::Scroll:
            state.AddScroll({0.0f, c.vec.y});
            break;
        case Op::Type: {
            // "{log}" types the word the last `waitfor log` found after its text (a code read
            // from a note).
            state.AddText(ScriptLog::Substitute(c.text));
            break;
        }
        case Op::WaitFor: {
            std::string name = c.text;
            // An element that is already showing costs no frame.
            if (ResolveElement(name)) break;
            waitFor(c.frames, c.seconds);
            pending_.until = [this, name] { return ResolveElement(name).has_value(); };
            std::string origin = origin_;
            int line = c.line;
            // Runs both when the element appeared and when time ran out, so it looks once more to
            // tell which. A time-out is only logged, and the script continues.
            pending_.then = [this, name, origin, line](InputState&) {
                if (!ResolveElement(name))
                    Log::Error("{}:{}: UI element \"{}\" did not show up in time", origin, line, name);
            };
            break;
        }
        case Op::Quit:
            // Sets no wait and leaves next_ alone, so Run goes on with any lines after "quit".
            Application::RequestQuit();
            break;
        case Op::Log:
            Log::Info("script: {}", ScriptLog::Substitute(c.text));
            break;
        case Op::Screenshot:
            ScreenCapture::CaptureScreenshot(c.text);
            break;
        case Op::Custom: {
            // The first step is taken at once with no time elapsed. A command that finishes here
            // never reaches running_, and Run continues in the same Poll.
            auto command = c.make();
            auto status = command->Step(state, 0.0f);
            if (status == ScriptCommand::Status::Failed)
                Fail(c.line, command->failure());
            else if (status == ScriptCommand::Status::Running) {
                running_ = std::move(command);
                // Poll has no Command at hand when a later step fails, so the line number is kept
                // for the message.
                runningLine_ = c.line;
            }
            break;
        }
        case Op::TouchDown:
        case Op::TouchDrag:
        case Op::TouchLift:
        case Op::TouchCancel:
            ExecuteTouch(c, state);
            break;
    }
}

namespace {
// Script fingers reach the input state under their own source ids, apart from real devices'.
constexpr int64_t kScriptFingerBase = int64_t{1} << 40;
}  // namespace

bool ScriptedInputSource::ParseTouchCommand(const std::string& op, const std::vector<std::string>& t,
                                            Command& c, std::string& error) {
    if (op == "touch")
        c.op = Op::TouchDown;
    else if (op == "drag")
        c.op = Op::TouchDrag;
    else if (op == "lift")
        c.op = Op::TouchLift;
    else if (op == "cancel")
        c.op = Op::TouchCancel;
    else
        return false;
    const bool moves = c.op == Op::TouchDown || c.op == Op::TouchDrag;
    const char* usage =
        c.op == Op::TouchDown   ? "\"touch\" needs a finger id and a screen point (\"touch 1 20% 30%\")"
        : c.op == Op::TouchDrag ? "\"drag\" needs a finger id, a screen point and an optional number "
                                  "of frames (\"drag 1 25% 40% 10\")"
                                : "needs a finger id (\"lift 1\")";
    // Token counts include the command word: word, id, x, y for "touch" and "drag", word and id
    // for the other two.
    const size_t want = moves ? 4 : 2;
    float id = -1.0f;
    // The id is read as a float, so the range test comes before the cast to int, and the
    // comparison then rejects fractions: 1 passes, 1.5 does not. Valid ids are 0 to 999.
    bool ok = t.size() >= want && ParseScriptFloat(t[1], id) && id >= 0.0f && id < 1000.0f &&
              id == static_cast<float>(static_cast<int>(id));
    if (ok && moves)
        ok = ParseCoord(t[2], c.point.x, c.point.xPercent) && ParseCoord(t[3], c.point.y, c.point.yPercent);
    size_t i = want;
    c.frames = 1;
    // A drag is stepped by frame count, so a duration in seconds is refused.
    if (ok && c.op == Op::TouchDrag && i < t.size())
        ok = ParseDuration(t, i, c.frames, c.seconds) && c.seconds < 0;
    if (ok && i < t.size()) ok = false;
    if (!ok) {
        error = c.op == Op::TouchLift || c.op == Op::TouchCancel ? "\"" + op + "\" " + usage : usage;
        return true;
    }
    c.finger = static_cast<int>(id);
    // ExecuteTouch divides by frames, so "drag 1 25% 40% 0" becomes a drag of one frame.
    c.frames = std::max(1, c.frames);
    return true;
}

// fingers_ records the last position of each finger that is down; an entry exists from "touch"
// until "lift" or "cancel". Lifting needs that position because those commands carry no point.
void ScriptedInputSource::ExecuteTouch(const Command& c, InputState& state) {
    const int64_t source = kScriptFingerBase + c.finger;
    auto it = fingers_.find(c.finger);
    if (c.op == Op::TouchDown) {
        const glm::vec2 p = Resolve(c.point);
        // A second "touch" with the same id first lifts the finger where it was, so one source id
        // never has two contacts.
        if (it != fingers_.end()) state.TouchUp(source, it->second);
        state.TouchDown(source, p);
        fingers_[c.finger] = p;
        return;
    }
    if (it == fingers_.end()) {
        Log::Warning("{}:{}: finger {} is not on the screen; the line is ignored", origin_, c.line, c.finger);
        return;
    }
    if (c.op == Op::TouchLift || c.op == Op::TouchCancel) {
        state.TouchUp(source, it->second, c.op == Op::TouchCancel);
        fingers_.erase(it);
        return;
    }
    // A drag: an even step each frame, the first now, the last on the frame it ends.
    const glm::vec2 from = it->second;
    const glm::vec2 to = Resolve(c.point);
    const int frames = c.frames;
    // The counter is shared between the lambda and its copy in pending_, so the copy goes on from
    // the step made here.
    auto step = std::make_shared<int>(0);
    auto advance = [this, source, from, to, frames, step, finger = c.finger](InputState& s) {
        *step = std::min(*step + 1, frames);
        const glm::vec2 p = from + (to - from) * (static_cast<float>(*step) / static_cast<float>(frames));
        s.TouchMove(source, p);
        // Recorded on every step, so a later lift or drag starts from where the finger really is.
        fingers_[finger] = p;
    };
    advance(state);
    // With 10 frames, one step is made now and 9 from Poll, the last landing on `to`. The script
    // has a single pending_, so lines after the drag wait until it ends.
    if (frames > 1) {
        pending_ = Pending{};
        pending_.active = true;
        pending_.frames = frames - 1;
        pending_.perFrame = advance;
    }
}

// Moving next_ to the end keeps Run from executing anything more and makes finished() true as well
// as failed(). running_ is left alone, since Poll may still be using it and resets it itself.
void ScriptedInputSource::Fail(int line, const std::string& reason) {
    std::string where = ScriptCommands::Context();
    Log::Error("input script {}:{} failed: {}{}{}", origin_, line, reason, where.empty() ? "" : "; ", where);
    failed_ = true;
    next_ = commands_.size();
    pending_ = Pending{};
    Application::RequestQuit();
}

}  // namespace engine
