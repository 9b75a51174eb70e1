#pragma once
// Posts runs to the games service's boards of their difficulty mode: the score to its score
// board, and the time of a won run, in whole seconds, to its speed board.
#include "systems/leaderboards/i_leaderboard.h"

class Leaderboard_GooglePlay : public ILeaderboard {
  public:
    void SendScore(const StatsItem& statsItem, PostedCallback callback) override;
    void ShowUI(const std::string& id) override;
};
