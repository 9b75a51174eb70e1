#pragma once
// A leaderboard back end of the games service.
#include <functional>
#include <string>

#include "systems/leaderboards/stats_item.h"

class ILeaderboard {
  public:
    // Called once per board posted to, with the board's id and whether the post succeeded.
    using PostedCallback = std::function<void(const std::string& boardId, bool success)>;

    virtual ~ILeaderboard() = default;
    virtual void SendScore(const StatsItem& statsItem, PostedCallback callback) = 0;
    virtual void ShowUI(const std::string& id) = 0;
};
