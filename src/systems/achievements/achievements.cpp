/*
 * Turns game events into achievement reports in stages. Start-up creates the back end and listens
 * for sign-in; the first successful sign-in adds the listeners for the family and starting-room
 * events; leaving the starting room adds those for one run. The gameplay handlers pass a fixed
 * name to Report, which looks it up in the database and hands the result to the back end.
 * Unloading the scene named "Game" ends the run, and the flags in State record which stages are
 * set up.
 */
#include "systems/achievements/achievements.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_game_stats.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "systems/achievements/achievement_database.h"
#include "systems/achievements/achievements_android.h"
#include "systems/authentication/authentication.h"
#include "systems/inventory/inventory.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Achievements",
                                          &Achievements::Initialize);
const engine::StaticResetRegistrar g_reset("Achievements", &Achievements::Reset);
}  // namespace

// The local static is built at the first call, so no start-up hook can meet it before it is
// constructed.
Achievements::StateData& Achievements::State() {
    static StateData s;
    return s;
}

void Achievements::Initialize() {
    State().achievementSystem = std::make_unique<Achievements_Android>();
    Authentication::userAuthenticatedEvent().AddListener(&Achievements::OnUserAuthenticated);
}

void Achievements::OnUserAuthenticated(bool success) {
    auto& s = State();
    // Each sign-in is answered again; the listeners are made once.
    if (!success || s.signedInListeners) return;
    s.signedInListeners = true;
    if (auto* events = GameEventDatabase::instance()) {
        if (events->collectFamilyEvent)
            GameEventManager::AddListener(events->collectFamilyEvent.get(), &CollectFamily);
        if (events->exitStartingRoomEvent)
            GameEventManager::AddListener(events->exitStartingRoomEvent.get(), &Subscribe);
    }
    if (engine::Engine::HasCurrent() && !s.sceneListener) {
        s.sceneListener = true;
        // The callback hears the unloading of other scenes too, so the name decides: a menu scene
        // that unloads leaves the run's listeners in place.
        engine::Engine::Current().scenes().sceneUnloaded.push_back([](engine::Scene* scene) {
            if (scene && scene->name() == "Game") UnSubscribe();
        });
    }
}

void Achievements::Subscribe(const GameEventInfo&) {
    // Leaving the starting room twice in a run must not double the reports.
    UnSubscribe();
    auto& s = State();
    s.runListeners = true;
    Inventory::collectedAllCluesEvent().AddListener(&CollectClue);
    Actor_MonsterAI::ateCupcakeEvent().AddListener(&ConsumedCupcake);
    // Both components are remembered so that UnSubscribe removes the handlers from the very
    // objects they were added to, even if the player is a different one by then. With no player,
    // just the clue and cupcake listeners are added.
    if (Actor* player = Actor_Player::player.get()) {
        s.stats = player->GetBehaviour<Actor_GameStats>();
        s.multiTool = player->GetBehaviour<Actor_MultiTool>();
    }
    if (auto* stats = s.stats.get()) stats->finishedChapterEvent.AddListener(&FinishedChapter);
    if (auto* tool = s.multiTool.get()) tool->allUniqueModulesCollectedEvent.AddListener(&CollectedModule);
}

void Achievements::UnSubscribe() {
    auto& s = State();
    // Subscribe, the scene callback and Reset can all call this without knowing whether a run is
    // active.
    if (!s.runListeners) return;
    s.runListeners = false;
    Inventory::collectedAllCluesEvent().RemoveListener(&CollectClue);
    Actor_MonsterAI::ateCupcakeEvent().RemoveListener(&ConsumedCupcake);
    if (auto* stats = s.stats.get()) stats->finishedChapterEvent.RemoveListener(&FinishedChapter);
    if (auto* tool = s.multiTool.get()) tool->allUniqueModulesCollectedEvent.RemoveListener(&CollectedModule);
    s.stats = nullptr;
    s.multiTool = nullptr;
}

void Achievements::Report(const std::string& name) {
    auto* db = AchievementDatabase::instance();
    auto* achievement = db ? db->GetAchievement(name) : nullptr;
    // The 100 matters to a plain achievement alone: with a requirement of 5, the Android back end
    // ignores it and adds one step. An unknown name is passed on as null.
    if (auto* backend = State().achievementSystem.get()) backend->Report(achievement, 100, &ReportFinished);
}

void Achievements::CollectFamily(const GameEventInfo&) {
    Report("Sucked Up!");
}

void Achievements::CollectClue() {
    Report("On the Case");
}

void Achievements::FinishedChapter(int) {
    Report("What's Next");
}

void Achievements::CollectedModule() {
    Report("Multitool Master");
}

void Achievements::ConsumedCupcake() {
    Report("Sugar Rush");
}

void Achievements::ReportFinished(bool success) {
    if (!success) engine::Log::Error("************************************ ACHIEVEMENT FAILED");
}

void Achievements::Reset() {
    UnSubscribe();
    Authentication::userAuthenticatedEvent().RemoveListener(&Achievements::OnUserAuthenticated);
    auto& s = State();
    // From here on Report finds no back end and does nothing, until Initialize creates a new one.
    s.achievementSystem.reset();
    s.signedInListeners = false;
    s.sceneListener = false;
}
