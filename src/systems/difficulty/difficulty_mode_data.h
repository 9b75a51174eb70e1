#pragma once
// One way of playing: how the monster behaves, how many family members must be saved, what a
// level holds and how the run is scored. The id "practice" keeps the monster away.
#include <string>
#include <vector>

#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "systems/leaderboards/leaderboard_ids.h"

class DifficultyModeData : public engine::Asset {
    ENGINE_TYPE(DifficultyModeData, engine::Asset)
  public:
    enum class Phases { Base = 0, Medium = 1, Large = 2, Furious = 3 };

    static constexpr const char* kPracticeId = "practice";

    std::string id;
    engine::Ref<Orvak::Glossa::GlossaData> name;
    engine::Ref<Orvak::Glossa::GlossaData> monsterSpeed;
    engine::Ref<Orvak::Glossa::GlossaData> monsterAgression;
    float sawPlayerTimer = 0.0f;  // seconds
    std::string familyToSave;     // shown as written
    // Indexed by the number of family members collected (presents delivered): one entry more
    // than the largest count.
    std::vector<Phases> transformationTiers;
    int slimesRequired = 0;
    float coinMultiplier = 1.0f;
    int maximumCupcakesAvailable = 0;
    float monsterSpeedMultiplier = 1.0f;
    // Chance that an empty searchable releases the monster, by the number collected.
    std::vector<float> interactableSpawnRates;
    float familyBonus = 0.0f;
    float coinBonus = 0.0f;
    float timeLimit = 0.0f;  // seconds
    LeaderboardIds googleLeaderboardIds;
    LeaderboardIds appleLeaderboardIds;

    void Serialize(engine::Archive& a) override;
};
