#pragma once
// The local games service's account: saved-game snapshots, achievement steps and best scores in
// one SQLite database (games_service.db). Profiles that open the same file share the account.
// Used from the service's worker thread; every write is one committed transaction.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.h"

struct sqlite3;

namespace engine {

struct StoredSnapshot {
    std::string name;
    std::string data;
    std::int64_t playedTimeMs = 0;
    std::string description;
    std::vector<std::uint8_t> coverPng;
};

struct AchievementSteps {
    int steps = 0;
    bool unlockedNow = false;  // this report completed it
};

struct BoardScore {
    std::string board;
    std::int64_t score = 0;
};

class GamesServiceStore {
  public:
    enum class Commit { Written, KeptLonger };

    // Creates the file when missing. A file that is not such a database is left untouched and
    // reported.
    static Result<std::unique_ptr<GamesServiceStore>> Open(const std::filesystem::path& file);
    ~GamesServiceStore();
    GamesServiceStore(const GamesServiceStore&) = delete;
    GamesServiceStore& operator=(const GamesServiceStore&) = delete;

    // None when there is no such snapshot, or when its row cannot be read (logged).
    Result<std::optional<StoredSnapshot>> ReadSnapshot(const std::string& name);
    // Never replaces a snapshot that has a longer played time.
    Result<Commit> CommitSnapshot(const StoredSnapshot& snapshot);
    Result<bool> DeleteSnapshot(const std::string& name);

    // Adds steps, up to `totalSteps`.
    Result<AchievementSteps> AddAchievementSteps(const std::string& id, int steps, int totalSteps);
    // Steps reached so far (0 for one never reported).
    Result<int> AchievementProgress(const std::string& id);
    // Keeps the better score; true when this one is the new best.
    Result<bool> SubmitScore(const std::string& board, std::int64_t score, bool higherIsBetter);
    Result<std::vector<BoardScore>> BestScores();

    const std::filesystem::path& path() const { return path_; }

  private:
    GamesServiceStore(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}
    Error SqlError(const std::string& what) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
