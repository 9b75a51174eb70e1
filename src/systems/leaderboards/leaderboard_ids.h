#pragma once
// A difficulty mode's leaderboards on one games service.
#include <string>

#include "engine/core/archive.h"

struct LeaderboardIds {
    std::string score;
    std::string speed;

    void Serialize(engine::Archive& a) {
        a("score", score);
        a("speed", speed);
    }
};
