#include "systems/leaderboards/leaderboard.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/difficulty/difficulty_mode_data.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Leaderboard",
                                          &Leaderboard::Initialize);
const engine::StaticResetRegistrar g_reset("Leaderboard", &Leaderboard::Reset);

bool SamePair(const StatsItem& a, const std::string& difficulty, const std::string& gameMode) {
    return a.difficulty == difficulty && a.gameMode == gameMode;
}
}  // namespace

Leaderboard::StateData& Leaderboard::State() {
    // Never destroyed: the chunk must not outlive, at exit, the sign-in event it listens to.
    static StateData& s = *new StateData;
    return s;
}

void Leaderboard::StatsInfo::UpdateDifficulty(const StatsItem& item) {
    for (auto& stored : stats) {
        if (!SamePair(stored, item.difficulty, item.gameMode)) continue;
        if (stored.score < item.score) stored = item;
        return;
    }
    stats.push_back(item);
}

bool Leaderboard::StatsInfo::HasDifficulty(const std::string& difficulty, const std::string& gameMode) const {
    for (auto& s : stats)
        if (SamePair(s, difficulty, gameMode)) return true;
    return false;
}

StatsItem Leaderboard::StatsInfo::GetScore(const std::string& difficulty, const std::string& gameMode) const {
    for (auto& s : stats)
        if (SamePair(s, difficulty, gameMode)) return s;
    return {};
}

void Leaderboard::Initialize() {
    auto& s = State();
    s.chunk = std::make_unique<SaveChunk<StatsInfo>>("leaderboards");
    s.chunk->dataLoadedEvent.AddListener(&Leaderboard::OnSaveChunkLoaded);
    s.chunk->Load();
}

void Leaderboard::OnSaveChunkLoaded(const StatsInfo& newStats) {
    State().statsInfo = newStats;
}

void Leaderboard::SendScore(const StatsItem& statsItem) {
    auto& s = State();
    s.statsInfo.UpdateDifficulty(statsItem);
    if (s.chunk) s.chunk->Save(s.statsInfo);
    Post(statsItem);
}

void Leaderboard::Post(const StatsItem& item) {
    auto* api = State().leaderBoardApi.get();
    if (!api) return;
    api->SendScore(item, [](const std::string& board, bool ok) {
        engine::Log::Info("Leaderboard {} posted: {}", board, ok ? "True" : "False");
    });
}

bool Leaderboard::HasWonBefore() {
    for (auto& s : State().statsInfo.stats)
        if (s.won) return true;
    return false;
}

void Leaderboard::ShowUI(const std::string& id) {
    if (auto* api = State().leaderBoardApi.get()) api->ShowUI(id);
}

void Leaderboard::ShowUI(const DifficultyModeData* difficulty) {
    if (difficulty) ShowUI(difficulty->googleLeaderboardIds.score);
}

void Leaderboard::Reset() {
    auto& s = State();
    s.statsInfo = {};
    s.chunk.reset();
    s.leaderBoardApi.reset();
}
