/*
 * Logs the progress of a scripted run: elapsed minutes with memory and sound counts, changes of
 * game state, and changes of the monster's state. Watch is registered with the script commands at
 * load time and compares the present values with the last ones logged, held in the globals below,
 * so a line is written on a change and not on each call. Reset puts those globals back to their
 * starting values and is registered as a static reset.
 */
#include "actors/input/script_run_watch.h"

#include <unistd.h>

#include <fstream>

#include "actors/framework/actor.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/spine/game_state.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/input/script_command.h"

namespace {

// Starts empty, which no state name equals, so the first call in a running game logs the current
// state.
std::string g_lastState;
int g_minutes = 0;
// Starts as Hidden, so a monster that is still hidden produces no line; the first one appears when
// it is seen in another state.
std::string g_lastMonster = Actor_MonsterAI::StateName(Actor_MonsterAI::MonsterState::Hidden);

const bool g_installed = [] {
    engine::ScriptCommands::SetWatcher(&ScriptRunWatch::Watch);
    return true;
}();
const engine::StaticResetRegistrar g_reset("ScriptRunWatch", &ScriptRunWatch::Reset);

const char* MenuName(GameState::MenuSubstate s) {
    switch (s) {
        case GameState::MenuSubstate::Splash:
            return "Splash";
        case GameState::MenuSubstate::Legal:
            return "Legal";
        case GameState::MenuSubstate::MainMenu:
            return "MainMenu";
        case GameState::MenuSubstate::Credits:
            return "Credits";
        case GameState::MenuSubstate::GameOver:
            return "GameOver";
    }
    return "?";
}

const char* GameplayName(GameState::GameplaySubstate s) {
    switch (s) {
        case GameState::GameplaySubstate::FreeRoam:
            return "FreeRoam";
        case GameState::GameplaySubstate::UIPause:
            return "UIPause";
        case GameState::GameplaySubstate::UINoPause:
            return "UINoPause";
        case GameState::GameplaySubstate::Cinematic:
            return "Cinematic";
    }
    return "?";
}

// Resident memory of this process in MB, 0 when it cannot be read.
long ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are the total and the resident size, both counted in pages;
    // the first is read just to get past it.
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // Pages to bytes to whole megabytes: 51200 pages of 4096 bytes give 200.
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

}  // namespace

// The result has the form that `waitfor state` accepts, so a name copied from the log, such as
// "Gameplay.FreeRoam", can be used in a script. Renaming a state here breaks that match.
std::string ScriptRunWatch::StateName() {
    switch (GameState::gameState) {
        case GameState::State::Menu:
            return std::string("Menu.") + MenuName(GameState::menuSubState);
        case GameState::State::Loading:
            return "Loading";
        case GameState::State::Gameplay:
            return std::string("Gameplay.") + GameplayName(GameState::gameplaySubstate);
        case GameState::State::External:
            return "External.Ad";
    }
    return "?";
}

void ScriptRunWatch::Watch() {
    if (!engine::Engine::HasCurrent()) return;  // a script read outside a running game
    // Cut to whole minutes, so 119 s is still minute 1. Minute 0 is not logged, and a gap of
    // several minutes between calls gives one line, for the latest.
    const int minutes = static_cast<int>(engine::Time::realtimeSinceStartup() / 60.0f);
    if (minutes > g_minutes) {
        g_minutes = minutes;
        auto* audio = engine::AudioEngine::Current();
        engine::Log::Info("run: minute {}, resident memory {} MB, {} sounds", minutes, ResidentMegabytes(),
                          audio ? audio->liveInstanceCount() : 0);
    }
    std::string state = StateName();
    // Compares what two successive calls see; a state entered and left between them goes unlogged.
    if (state != g_lastState) {
        g_lastState = state;
        engine::Log::Info("run: state {}", state);
    }
    Actor* monster = Actor_Monster::monster.get();
    auto* brain = monster ? monster->GetBehaviour<Actor_MonsterAI>() : nullptr;
    // Keep the monster part last, since this return would skip whatever follows it. The last
    // logged name is kept meanwhile, so a monster that comes back in the same state logs nothing.
    if (!brain) return;
    std::string m = Actor_MonsterAI::StateName(brain->currentState());
    if (m != g_lastMonster) {
        g_lastMonster = m;
        engine::Log::Info("run: monster {} at {:.1f} s", m, engine::Time::realtimeSinceStartup());
    }
}

void ScriptRunWatch::Reset() {
    // Clearing the name makes the next Watch log the state again, even if it is the same one as
    // before.
    g_lastState.clear();
    g_minutes = 0;
    g_lastMonster = Actor_MonsterAI::StateName(Actor_MonsterAI::MonsterState::Hidden);
}
