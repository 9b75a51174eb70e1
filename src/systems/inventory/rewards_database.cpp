#include "systems/inventory/rewards_database.h"

#include <algorithm>
#include <cctype>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(RewardsDatabase);

namespace {
std::string Lower(std::string s) {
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
        if (Lower(set.Id) != wanted || set.data.empty()) continue;
        int pick = engine::Random::Range(0, static_cast<int>(set.data.size()));
        found.push_back(set.data[static_cast<size_t>(pick)].get());
    }
    if (found.empty()) return std::nullopt;
    return found;
}

void RewardsDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("rewards", rewards);
    a("rewardRandomSets", rewardRandomSets);
}
