#pragma once
// Reports the five achievements when their game events happen, once the player is signed in.
// The per-run listeners live from leaving the starting room until the game scene unloads.
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "systems/achievements/i_achievement.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}
class Actor_GameStats;
class Actor_MultiTool;

class Achievements {
  public:
    // Start-up hook, before any scene.
    static void Initialize();
    static void OnUserAuthenticated(bool success);

    // The player has left the starting room: listens to the run's events.
    static void Subscribe(const Orvak::Common::GameEvents::GameEventInfo& info);
    static void UnSubscribe();

    static void CollectFamily(const Orvak::Common::GameEvents::GameEventInfo& info);
    static void CollectClue();
    static void FinishedChapter(int);
    static void CollectedModule();
    static void ConsumedCupcake();
    static void ReportFinished(bool success);

    static IAchievement* backend() { return State().achievementSystem.get(); }
    static void Reset();

  private:
    struct StateData {
        std::unique_ptr<IAchievement> achievementSystem;
        bool signedInListeners = false;
        bool sceneListener = false;
        bool runListeners = false;
        engine::Ref<Actor_GameStats> stats;
        engine::Ref<Actor_MultiTool> multiTool;
    };
    static StateData& State();
    static void Report(const std::string& name);
};
