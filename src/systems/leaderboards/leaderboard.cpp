#include "systems/leaderboards/leaderboard.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/authentication/authentication.h"
#include "systems/difficulty/difficulty_mode_data.h"
#include "systems/leaderboards/leaderboard_google_play.h"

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
        if (stored.score < item.score) {
            // A better lost run does not make the pair unwon.
            const bool won = stored.won;
            stored = item;
            stored.won = stored.won || won;
        }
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
    s.leaderBoardApi = std::make_unique<Leaderboard_GooglePlay>();
    // Runs kept while signed out reach the boards once the player is signed in.
    Authentication::userAuthenticatedEvent().AddListener(&Leaderboard::OnUserAuthenticated);
    s.chunk = std::make_unique<SaveChunk<StatsInfo>>("leaderboards");
    s.chunk->dataLoadedEvent.AddListener(&Leaderboard::OnSaveChunkLoaded);
    s.chunk->Load();
}

void Leaderboard::OnSaveChunkLoaded(const StatsInfo& newStats) {
    State().statsInfo = newStats;
    PostAll();
}

void Leaderboard::OnUserAuthenticated(bool success) {
    if (success) PostAll();
}

void Leaderboard::PostAll() {
    // The back end may answer later: post a copy, not the record that may change meanwhile.
    const auto stats = State().statsInfo.stats;
    for (auto& item : stats)
        if (auto* api = State().leaderBoardApi.get()) api->SendScore(item, [](const std::string&, bool) {});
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
    // The service shows all boards whatever the id: no mode chosen yet still shows them.
    ShowUI(difficulty ? difficulty->googleLeaderboardIds.score : std::string());
}

void Leaderboard::Reset() {
    auto& s = State();
    Authentication::userAuthenticatedEvent().RemoveListener(&Leaderboard::OnUserAuthenticated);
    s.statsInfo = {};
    s.chunk.reset();
    s.leaderBoardApi.reset();
}
