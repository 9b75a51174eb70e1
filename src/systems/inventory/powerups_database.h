/*
 * Holds the power-ups as one list in a shared asset, reached through AssetSingleton instead of a
 * reference passed around.
 */
#pragma once
// Every power-up of the game.
#include <vector>

#include "common/utility/asset_singleton.h"
#include "systems/inventory/powerup_data.h"

class PowerupsDatabase : public Orvak::Common::Utility::AssetSingleton<PowerupsDatabase> {
    ENGINE_TYPE(PowerupsDatabase, Orvak::Common::Utility::AssetSingleton<PowerupsDatabase>)
  public:
    std::vector<engine::Ref<PowerupData>> entries;

    void Serialize(engine::Archive& a) override;
};
