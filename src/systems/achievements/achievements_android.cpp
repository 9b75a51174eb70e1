/*
 * Picks the service call by the achievement's requirement: 1 or less sets the given percent, 2 or
 * more ignores the percent and adds one step. A null achievement returns without calling the
 * callback.
 */
#include "systems/achievements/achievements_android.h"

#include "engine/platform/local_games_service.h"
#include "systems/achievements/achievement_data.h"

void Achievements_Android::Report(const AchievementData* achievement, int percent,
                                  std::function<void(bool)> callback) {
    if (!achievement) return;
    auto& service = engine::LocalGamesService::Get();
    if (achievement->requirement < 2)
        service.ReportProgress(achievement->googleId, percent, std::move(callback));
    else
        service.IncrementAchievement(achievement->googleId, 1, std::move(callback));
}
