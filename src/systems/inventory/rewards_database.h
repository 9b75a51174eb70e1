#pragma once
// What a redeemed code pays: fixed rewards and sets of which one offer is drawn at random.
#include <optional>
#include <string>
#include <vector>

#include "common/utility/asset_singleton.h"
#include "engine/core/archive.h"
#include "systems/inventory/store_item_data.h"

struct RewardEntry {
    std::string Id;
    std::vector<engine::Ref<StoreItemData>> data;

    void Serialize(engine::Archive& a) {
        a("Id", Id);
        a("data", data);
    }
};

class RewardsDatabase : public Orvak::Common::Utility::AssetSingleton<RewardsDatabase> {
    ENGINE_TYPE(RewardsDatabase, Orvak::Common::Utility::AssetSingleton<RewardsDatabase>)
  public:
    std::vector<RewardEntry> rewards;
    std::vector<RewardEntry> rewardRandomSets;

    // Ids compare without regard to case. Every offer of the matching rewards, then one drawn
    // from each matching random set; none when nothing matched.
    static std::optional<std::vector<StoreItemData*>> GetReward(const std::string& id);
    // Some reward or random set has the id (without regard to case); draws nothing.
    static bool HasReward(const std::string& id);
    // Pays each offer: a coin pack's count to the wallet, any other item's count to the inventory.
    static void PayOut(const std::vector<StoreItemData*>& offers);

    void Serialize(engine::Archive& a) override;
};
