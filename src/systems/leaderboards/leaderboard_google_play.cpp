/*
 * Posts a run to the score and speed boards of its difficulty mode. Sign-in, mode and board ids
 * are checked before the first post, so a run that fails a check reaches neither board.
 */
#include "systems/leaderboards/leaderboard_google_play.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/local_games_service.h"
#include "systems/difficulty/difficulty_database.h"
#include "systems/difficulty/difficulty_mode_data.h"

void Leaderboard_GooglePlay::SendScore(const StatsItem& statsItem, PostedCallback callback) {
    auto* service = engine::LocalGamesService::Find();
    if (!service || !service->isAuthenticated()) {
        engine::Log::Error("Leaderboard: Google Play user is NOT authenticated. No calls will be made.");
        // The callback is not called on these early returns, so a caller cannot wait for an
        // answer.
        return;
    }
    const auto* mode = DifficultyDatabase::GetDifficulty(statsItem.difficulty);
    if (!mode || mode->googleLeaderboardIds.score.empty() || mode->googleLeaderboardIds.speed.empty()) {
        engine::Log::Error("Leaderboard: Id for {} is null or empty. No calls will be made.",
                           statsItem.difficulty);
        return;
    }
    // Makes one handler per board, holding copies of the callback and the board id so that they
    // still exist if the service answers after SendScore has returned.
    auto answer = [callback](std::string board) {
        return [callback, board = std::move(board)](bool ok) {
            if (callback) callback(board, ok);
        };
    };
    const auto& ids = mode->googleLeaderboardIds;
    // Lost and won runs both post their score. The time of a won run loses its fraction, so 83.9
    // is posted as 83.
    service->ReportScore(ids.score, statsItem.score, answer(ids.score));
    // A lost run has no time to race against.
    if (statsItem.won)
        service->ReportScore(ids.speed, static_cast<std::int64_t>(std::floor(statsItem.time)),
                             answer(ids.speed));
}

void Leaderboard_GooglePlay::ShowUI(const std::string&) {
    engine::Log::Info(" \n\n\n\n ======================= Leaderboard SHOW UI ==================== \n\n\n\n");
    engine::LocalGamesService::Get().ShowLeaderboardsUI();
}
