#pragma once
// The best run per difficulty mode and chapter on this device (saved as "leaderboards"), and the
// posting of every finished run to the games service's boards of its mode.
#include <memory>
#include <string>
#include <vector>

#include "common/save/save_chunk.h"
#include "engine/core/archive.h"
#include "systems/leaderboards/i_leaderboard.h"
#include "systems/leaderboards/stats_item.h"

class DifficultyModeData;

class Leaderboard {
  public:
    struct StatsInfo {
        std::vector<StatsItem> stats;

        void Serialize(engine::Archive& a) { a("stats", stats); }

        // Keeps the better of the stored and the new run of the item's mode and chapter.
        void UpdateDifficulty(const StatsItem& item);
        bool HasDifficulty(const std::string& difficulty, const std::string& gameMode) const;
        // The stored run, or an empty one (score 0, time 0) when the pair was never played.
        StatsItem GetScore(const std::string& difficulty, const std::string& gameMode) const;
    };

    // Start-up hook, before any scene: makes the back end and the chunk, then loads.
    static void Initialize();
    static void OnSaveChunkLoaded(const StatsInfo& newStats);

    // Keeps the run, saves the record and posts the run to the games service.
    static void SendScore(const StatsItem& statsItem);
    // A won run is stored.
    static bool HasWonBefore();
    static void ShowUI(const std::string& id);
    // The boards of the mode (its score board id).
    static void ShowUI(const DifficultyModeData* difficulty);

    static const StatsInfo& statsInfo() { return State().statsInfo; }
    static SaveChunk<StatsInfo>* chunk() { return State().chunk.get(); }
    static ILeaderboard* backend() { return State().leaderBoardApi.get(); }
    static void Reset();

  private:
    struct StateData {
        StatsInfo statsInfo;
        std::unique_ptr<SaveChunk<StatsInfo>> chunk;
        std::unique_ptr<ILeaderboard> leaderBoardApi;
    };
    static StateData& State();
    static void Post(const StatsItem& item);
    static void PostAll();
    static void OnUserAuthenticated(bool success);
};
