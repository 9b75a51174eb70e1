#pragma once
// An achievement back end of the games service.
#include <functional>

class AchievementData;

class IAchievement {
  public:
    virtual ~IAchievement() = default;
    virtual void Report(const AchievementData* achievement, int percent,
                        std::function<void(bool)> callback) = 0;
};
