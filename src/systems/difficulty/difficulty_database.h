#pragma once
// The difficulty modes and which one a new profile starts with.
#include <string>
#include <vector>

#include "common/utility/asset_singleton.h"
#include "systems/difficulty/difficulty_mode_data.h"

class DifficultyDatabase : public Orvak::Common::Utility::AssetSingleton<DifficultyDatabase> {
    ENGINE_TYPE(DifficultyDatabase, Orvak::Common::Utility::AssetSingleton<DifficultyDatabase>)
  public:
    std::vector<engine::Ref<DifficultyModeData>> difficulties;
    bool debug = false;
    engine::Ref<DifficultyModeData> _testMode;
    engine::Ref<DifficultyModeData> _defaultMode;

    // Of the database instance: the test mode when `debug` is set, else the default mode.
    static DifficultyModeData* defaultMode();
    // Exact, case-sensitive match; null when none (or no database).
    static DifficultyModeData* GetDifficulty(const std::string& id);

    void Serialize(engine::Archive& a) override;
};
