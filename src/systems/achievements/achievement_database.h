#pragma once
// Every achievement of the game.
#include <string>
#include <vector>

#include "common/utility/asset_singleton.h"
#include "engine/core/ref.h"
#include "systems/achievements/achievement_data.h"

class AchievementDatabase : public Orvak::Common::Utility::AssetSingleton<AchievementDatabase> {
    ENGINE_TYPE(AchievementDatabase, Orvak::Common::Utility::AssetSingleton<AchievementDatabase>)
  public:
    std::vector<engine::Ref<AchievementData>> achievements;

    // The first achievement whose asset name is exactly `name`; none otherwise.
    AchievementData* GetAchievement(const std::string& name) const;

    void Serialize(engine::Archive& a) override;
};
