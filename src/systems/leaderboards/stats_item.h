/*
 * Carries twelve plain values and one Serialize that passes each of them to the archive under its
 * own text key. The fields default to zero, false or empty, so a fresh item reads as a lost run
 * with nothing gathered.
 */
#pragma once
// One run's result: filled by the run statistics, kept by the leaderboards.
#include <cstdint>
#include <string>

#include "engine/core/archive.h"

struct StatsItem {
    std::string difficulty;
    std::int32_t score = 0;
    bool won = false;
    std::int32_t slimes = 0;
    std::int32_t coins = 0;
    float time = 0.0f;  // seconds
    std::int32_t timesCaught = 0;
    std::int32_t timesHid = 0;
    std::int32_t modulesCollected = 0;
    std::int32_t cupcakesFound = 0;
    std::string levelLayoutId;
    std::string gameMode;

    // Each key is spelled like its member but is independent of it: after renaming a member, keep
    // the key if existing records must still match.
    void Serialize(engine::Archive& a) {
        a("difficulty", difficulty);
        a("score", score);
        a("won", won);
        a("slimes", slimes);
        a("coins", coins);
        a("time", time);
        a("timesCaught", timesCaught);
        a("timesHid", timesHid);
        a("modulesCollected", modulesCollected);
        a("cupcakesFound", cupcakesFound);
        a("levelLayoutId", levelLayoutId);
        a("gameMode", gameMode);
    }
};
