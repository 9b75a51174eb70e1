// The input script's commands that steer the player and watch the game: `walkto`, `face NAME`
// and `waitfor state STATE [T]`. They exist for development runs and tests.
#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "actors/input/script_command_walk_to.h"
#include "actors/input/script_player_driver.h"
#include "common/spine/game_state.h"
#include "engine/input/input_state.h"
#include "engine/input/script_command.h"

namespace {

constexpr double kDefaultFaceSeconds = 5.0;
constexpr double kDefaultStateSeconds = 10.0;

// Goes through unsigned char because std::tolower is undefined for a negative char, which a byte
// above 127 becomes where char is signed.
std::string Lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An optional time limit at tokens[i..]; the whole rest must be it.
bool OptionalLimit(const std::vector<std::string>& t, size_t i, engine::ScriptDuration& limit) {
    // With nothing left, `limit` keeps the default the caller put in it. Otherwise
    // ParseScriptDuration moves `i` past what it read, so a token left over after the time makes
    // the whole command invalid.
    if (i >= t.size()) return true;
    return engine::ParseScriptDuration(t, i, limit) && i == t.size();
}

// Turns the view a little on each Step until it points at the named target, yaw and pitch both.
// The success test comes before the time-out, so a view that came round with the last allowed turn
// still counts as done.
class Face final : public engine::ScriptCommand {
  public:
    Face(std::string name, engine::ScriptDuration limit) : name_(std::move(name)), limit_(limit) {}
    Status Step(engine::InputState& state, float deltaTime) override {
        // Looked up afresh on each Step, so the view follows a target that moves, and the command
        // fails at once when the target can no longer be found.
        auto found = ScriptPlayerDriver::FindTarget(name_);
        if (!found) return Fail(fmt::format("face \"{}\": no room or object of that name", name_));
        const glm::vec3& target = found->aim;
        auto view = ScriptPlayerDriver::CurrentView();
        if (view && ScriptPlayerDriver::AimError(*view, target) < ScriptPlayerDriver::kAimTolerance)
            return Status::Done;
        // The `frames_ > 0` test lets the first Step through whatever the limit is, so at least
        // one turn is tried before the command can time out.
        if (frames_ > 0 && limit_.Over(frames_, seconds_))
            return Fail(
                fmt::format("face \"{}\": the view did not come round within {}", name_, limit_.ToString()));
        // Time runs on even while there is no view to turn, so a missing or inactive player ends
        // in the time-out instead of an endless wait.
        ++frames_;
        seconds_ += deltaTime;
        if (view) ScriptPlayerDriver::TurnTowards(state, *view, target, deltaTime, true);
        return Status::Running;
    }

  private:
    std::string name_;
    engine::ScriptDuration limit_;
    int frames_ = 0;
    double seconds_ = 0.0;
};

// A game state ("Gameplay"), a sub-state ("FreeRoam", "GameOver"; its state must be current) or
// both ("Menu.GameOver"), in any case.
struct StateTest {
    // Left empty, the state is not compared; a `substate` of -1 likewise accepts any sub-state of
    // the state.
    std::optional<GameState::State> state;
    int substate = -1;

    // Sub-state numbers overlap between states (0 is Splash, FreeRoam and the ad), so the number
    // is compared with the sub-state that belongs to the current state, not with all three.
    bool Holds() const {
        if (state && GameState::gameState != *state) return false;
        if (substate < 0) return true;
        switch (GameState::gameState) {
            case GameState::State::Menu:
                return static_cast<int>(GameState::menuSubState) == substate;
            case GameState::State::Gameplay:
                return static_cast<int>(GameState::gameplaySubstate) == substate;
            case GameState::State::External:
                return static_cast<int>(GameState::externalSubstate) == substate;
            // Loading has no sub-states, so a test that asks for one cannot hold here.
            case GameState::State::Loading:
                return false;
        }
        return false;
    }
};

// Splits at the first dot and matches in lower case. "Menu.GameOver" gives Menu with 4, "FreeRoam"
// gives Gameplay with 0, and "Gameplay" gives the state with `substate` left at -1. Returns
// nullopt for a name not in the tables.
std::optional<StateTest> ParseState(const std::string& text) {
    using S = GameState::State;
    struct Sub {
        const char* name;
        S state;
        int value;
    };
    // Holds compares these numbers with the GameState enumerators cast to int, so a change to the
    // order of those enums has to be repeated here. Names are in lower case because the text is
    // lowered before the comparison.
    static const Sub subs[] = {
        {"splash", S::Menu, 0},      {"legal", S::Menu, 1},         {"mainmenu", S::Menu, 2},
        {"credits", S::Menu, 3},     {"gameover", S::Menu, 4},      {"freeroam", S::Gameplay, 0},
        {"uipause", S::Gameplay, 1}, {"uinopause", S::Gameplay, 2}, {"cinematic", S::Gameplay, 3},
        {"ad", S::External, 0},
    };
    static const std::pair<const char*, S> states[] = {
        {"menu", S::Menu}, {"loading", S::Loading}, {"gameplay", S::Gameplay}, {"external", S::External}};
    std::string s = Lower(text);
    std::string first = s, second;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        first = s.substr(0, dot);
        second = s.substr(dot + 1);
    }
    StateTest test;
    for (auto& [name, st] : states)
        if (first == name) test.state = st;
    // When the part before the dot is no state, it is tried as a sub-state name; that is how a
    // bare "GameOver" is accepted.
    const std::string& subName = test.state ? second : first;
    // A dotted name has to begin with a known state: "Foo.GameOver" is refused here rather than
    // read as "GameOver".
    if (!test.state && !second.empty()) return std::nullopt;
    if (!subName.empty()) {
        const Sub* found = nullptr;
        for (auto& sub : subs)
            if (subName == sub.name && (!test.state || *test.state == sub.state)) found = &sub;
        // Also reached when the sub-state exists but belongs elsewhere: "Menu.FreeRoam" finds no
        // row, since freeroam is listed under Gameplay.
        if (!found) return std::nullopt;
        // Fills in the state for a bare sub-state, so that "FreeRoam" also requires Gameplay to be
        // current.
        test.state = found->state;
        test.substate = found->value;
    }
    return test;
}

// Polls the game state once per Step and sends no input. A state that already holds ends the
// command on its first Step, and one reached just as the time runs out still passes, because the
// test precedes the limit.
class WaitForState final : public engine::ScriptCommand {
  public:
    WaitForState(std::string name, StateTest test, engine::ScriptDuration limit)
        : name_(std::move(name)), test_(test), limit_(limit) {}
    Status Step(engine::InputState&, float deltaTime) override {
        if (test_.Holds()) return Status::Done;
        if (limit_.Over(frames_, seconds_))
            return Fail(
                fmt::format("the game did not reach the state \"{}\" within {}", name_, limit_.ToString()));
        ++frames_;
        seconds_ += deltaTime;
        return Status::Running;
    }

  private:
    std::string name_;
    StateTest test_;
    engine::ScriptDuration limit_;
    int frames_ = 0;
    double seconds_ = 0.0;
};

using engine::Error;
using engine::Result;
using engine::ScriptCommandArgs;
using engine::ScriptCommandFactory;

const engine::ScriptCommandRegistrar g_walkTo(
    "walkto", [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
        const auto& t = a.tokens;
        const char* usage =
            "\"walkto\" needs a point or a name and an optional time-out (\"walkto 1 0 -2\", "
            "\"walkto 1_Kitchen 30s\", \"walkto Pippet within 3 20s\")";
        ScriptCommand_WalkTo::Goal goal;
        engine::ScriptDuration limit{0, ScriptCommand_WalkTo::kDefaultLimitSeconds};
        glm::vec3 p;
        size_t next;
        // The point form is tried first and needs all three numbers; `p` may be partly written
        // when a later one fails to parse, so it is copied to the goal after all have passed. "1 0
        // -2" is a point, while "1_Kitchen 30s" has two tokens and falls through to the name.
        if (t.size() >= 3 && engine::ParseScriptFloat(t[0], p.x) && engine::ParseScriptFloat(t[1], p.y) &&
            engine::ParseScriptFloat(t[2], p.z)) {
            goal.point = p;
            next = 3;
        } else if (!t.empty()) {
            goal.name = t[0];
            next = 1;
            // "walkto NAME within D": stops D metres short (a family member that runs from a
            // nearer player).
            if (t.size() >= 3 && t[1] == "within") {
                float d;
                if (!engine::ParseScriptFloat(t[2], d) || d <= 0.0f) return Error{usage};
                // `next` then skips name, keyword and distance, so in "Pippet within 3 20s" the
                // time limit is read from the fourth token.
                goal.within = d;
                next = 3;
            }
        } else {
            return Error{usage};
        }
        if (!OptionalLimit(t, next, limit)) return Error{usage};
        // The goal and limit are captured by value, so the factory outlives this parse, and each
        // call builds a new command with its own clock and path.
        return ScriptCommandFactory(
            [goal, limit] { return std::make_unique<ScriptCommand_WalkTo>(goal, limit); });
    });

const engine::ScriptCommandRegistrar g_face(
    "face", [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
        engine::ScriptDuration limit{0, kDefaultFaceSeconds};
        if (a.tokens.empty() || !OptionalLimit(a.tokens, 1, limit))
            return Error{"\"face\" needs a name and an optional time-out (\"face FrontDoor\")"};
        std::string name = a.tokens[0];
        return ScriptCommandFactory([name, limit] { return std::make_unique<Face>(name, limit); });
    });

const engine::ScriptCommandRegistrar g_waitForState(
    "waitfor state", [](const ScriptCommandArgs& a) -> Result<ScriptCommandFactory> {
        engine::ScriptDuration limit{0, kDefaultStateSeconds};
        if (a.tokens.empty() || !OptionalLimit(a.tokens, 1, limit))
            return Error{
                "\"waitfor state\" needs a state and an optional time-out (\"waitfor state FreeRoam 30s\")"};
        // The state is parsed while the command is being read, so a misspelt name is reported then
        // instead of showing up as a time-out during the run.
        auto test = ParseState(a.tokens[0]);
        if (!test)
            return Error{
                fmt::format("unknown game state \"{}\" (a state such as Gameplay, a sub-state such as "
                            "FreeRoam or GameOver, or both: Menu.GameOver)",
                            a.tokens[0])};
        // Keeps the spelling from the script for the time-out message; the comparison itself uses
        // the parsed test.
        std::string name = a.tokens[0];
        StateTest st = *test;
        return ScriptCommandFactory(
            [name, st, limit] { return std::make_unique<WaitForState>(name, st, limit); });
    });

}  // namespace
