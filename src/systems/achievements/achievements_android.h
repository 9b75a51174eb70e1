#pragma once
// Reports achievements to the games service: a plain one is set to the percent reported, an
// incremental one (requirement above 1) gains one step per report.
#include "systems/achievements/i_achievement.h"

class Achievements_Android : public IAchievement {
  public:
    void Report(const AchievementData* achievement, int percent, std::function<void(bool)> callback) override;
};
