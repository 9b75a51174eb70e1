/*
 * Resolves a reward id to offers and credits offers to the player. GetReward and HasReward both
 * compare lower-cased ids across the fixed rewards and the random sets. GetReward draws anew on
 * each call, so the list it returned is the one to hand to PayOut; a second call may give another
 * offer.
 */
#include "systems/inventory/rewards_database.h"

#include <algorithm>
#include <cctype>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/coin_pack_data.h"
#include "systems/profile/coins.h"

ENGINE_REGISTER_TYPE(RewardsDatabase);

namespace {
std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char above 127 can become.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

std::optional<std::vector<StoreItemData*>> RewardsDatabase::GetReward(const std::string& id) {
    auto* db = instance();
    if (!db) return std::nullopt;
    const std::string wanted = Lower(id);
    std::vector<StoreItemData*> found;
    for (auto& entry : db->rewards) {
        if (Lower(entry.Id) != wanted) continue;
        for (auto& offer : entry.data)
            found.push_back(offer.get());
    }
    for (auto& set : db->rewardRandomSets) {
        // A set without offers is passed over, as there would be no index to draw.
        if (Lower(set.Id) != wanted || set.data.empty()) continue;
        int pick = engine::Random::Range(0, static_cast<int>(set.data.size()));
        found.push_back(set.data[static_cast<size_t>(pick)].get());
    }
    if (found.empty()) return std::nullopt;
    return found;
}

bool RewardsDatabase::HasReward(const std::string& id) {
    auto* db = instance();
    if (!db) return false;
    const std::string wanted = Lower(id);
    for (auto* list : {&db->rewards, &db->rewardRandomSets})
        for (auto& entry : *list)
            if (Lower(entry.Id) == wanted && !entry.data.empty()) return true;
    return false;
}

void RewardsDatabase::PayOut(const std::vector<StoreItemData*>& offers) {
    for (auto* offer : offers) {
        // Empty offers and offers without an item are skipped, so a list from GetReward may
        // contain null pointers.
        auto* item = offer ? offer->itemData.get() : nullptr;
        if (!item) continue;
        // Coin packs are told apart by their class, not by their id, so a class derived from
        // CoinPackData is paid as coins too.
        if (dynamic_cast<CoinPackData*>(item))
            Coins::AddCoins(offer->itemCount);
        else
            Inventory::AddItem(item->id, offer->itemCount);
    }
}

void RewardsDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("rewards", rewards);
    a("rewardRandomSets", rewardRandomSets);
}
