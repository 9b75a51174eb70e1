#pragma once
// The phone's games service, as a local stand-in: sign-in (answered a frame later, as
// services.json says; no e-mail, no tokens), saved-game snapshots, achievements and leaderboards
// kept in games_service.db (GamesServiceStore) in <profile>/games-service/ unless services.json
// names another directory. The achievements and boards it knows are data/project/games_service.json.
//
// The store is used on a worker thread, which also resizes and encodes the snapshot covers;
// answers come back on the main thread in a later frame. Work still queued when the service goes
// (at quit) is finished first, so no commit is lost. Unlocks show a toast; ShowLeaderboardsUI an
// overlay of each board's best (GamesServiceOverlay).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/platform/games_service_overlay.h"
#include "engine/platform/platform_overlay.h"
#include "engine/render/image.h"

namespace engine {

enum class GamesServiceStatus { Success, NotSignedIn, StoreUnavailable, UnknownId, Conflict, InternalError };
const char* GamesServiceStatusName(GamesServiceStatus status);

struct SnapshotUpdate {
    std::string data;
    std::int64_t playedTimeMs = 0;
    std::string description;
    // Any size, RGB or RGBA; resized to the cover size. Empty: a plain cover.
    Image cover;
};

class LocalGamesService final : public Subsystem {
  public:
    static constexpr int coverWidth = 1024;
    static constexpr int coverHeight = 700;

    struct AchievementInfo {
        std::string id;
        std::string title;
        int steps = 1;
    };
    struct BoardInfo {
        std::string id;
        std::string title;
        bool higherIsBetter = true;
    };
    struct Catalog {
        std::vector<AchievementInfo> achievements;
        std::vector<BoardInfo> leaderboards;

        // Problems are logged with the file and the field; bad entries are left out.
        static Catalog Load(const std::filesystem::path& file);
        const AchievementInfo* FindAchievement(const std::string& id) const;
        const BoardInfo* FindBoard(const std::string& id) const;
    };

    using StatusCallback = std::function<void(GamesServiceStatus)>;
    using DataCallback = std::function<void(GamesServiceStatus, const std::string& data)>;
    using BoolCallback = std::function<void(bool)>;

    // ":memory:" keeps the account for this run only.
    LocalGamesService(std::filesystem::path storeFile, Catalog catalog);
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    // The current engine's service, made on first use from the run's settings.
    static LocalGamesService& Get();
    static LocalGamesService* Find();
    // Where the store of this run lives.
    static std::filesystem::path DefaultStoreFile();

    void Authenticate(BoolCallback callback);
    bool isAuthenticated() const { return signedIn_; }

    void OpenSnapshot(const std::string& name, StatusCallback callback);
    // Never replaces a snapshot with a longer played time: that answers Conflict.
    void CommitSnapshot(const std::string& name, SnapshotUpdate update, StatusCallback callback);
    void ReadSnapshot(const std::string& name, DataCallback callback);
    void DeleteSnapshot(const std::string& name, StatusCallback callback);

    // Sets an achievement's progress (100: complete).
    void ReportProgress(const std::string& achievementId, double percent, BoolCallback callback);
    // Adds steps to an incremental achievement.
    void IncrementAchievement(const std::string& achievementId, int steps, BoolCallback callback);
    void ReportScore(const std::string& boardId, std::int64_t score, BoolCallback callback);
    void ShowLeaderboardsUI();

    // Waits for everything queued on the worker, then runs the answers, until none is left
    // (tests, benchmarks, quit).
    void Flush();
    // Waits until the worker has nothing left to do; its answers wait for the next poll.
    void WaitForWorker();
    const Catalog& catalog() const { return catalog_; }
    const std::filesystem::path& storeFile() const { return storeFile_; }
    // Worker time of the last commit, cover included (benchmarks).
    double lastCommitWorkerSeconds() const;
    GamesServiceOverlay* overlay();

    // True once the game quits: no more frames come (no screen capture).
    bool quitting() const { return quitting_; }

    const char* name() const override { return "LocalGamesService"; }
    void PollInput() override;
    // Finishes the work and the answers still to come, so that the last saves reach the store.
    void ApplicationQuit() override;

  private:
    struct Worker;
    // Runs `job` on the worker; its result runs on the main thread.
    void Queue(std::function<std::function<void()>(class GamesServiceStore*)> job);
    // Answers on the next frame without the worker.
    void Later(std::function<void()> answer);
    void AdvanceAchievement(const std::string& id, int addSteps, int atLeastSteps, BoolCallback callback);
    void Toast(const std::string& text);

    std::filesystem::path storeFile_;
    Catalog catalog_;
    bool signedIn_ = false;
    bool quitting_ = false;
    std::vector<std::function<void()>> later_;
    std::unique_ptr<Worker> worker_;
    PlatformOverlay<GamesServiceOverlay> overlay_;
};

}  // namespace engine
