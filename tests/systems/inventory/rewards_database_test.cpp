/*
 * Checks which offers a reward code gives. GetReward returns the fixed offers first and then one
 * drawn from the random set of the same id, so tests compare fixed offers by position and the
 * drawn one by membership in the set.
 */
#include "systems/inventory/rewards_database.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/random.h"
#include "systems/profile/coin_pack_data.h"
#include "systems/profile_fixture.h"

namespace {

class RewardsDatabaseTest : public quarb_test::ProfileTest {
  protected:
    // This comparison does mind case, unlike GetReward, so tests pass the lower-case id. The
    // pointer leads into the database's own list.
    static const RewardEntry* Set(const std::string& id) {
        for (auto& s : RewardsDatabase::instance()->rewardRandomSets)
            if (s.Id == id) return &s;
        return nullptr;
    }
};

TEST_F(RewardsDatabaseTest, IdsCompareWithoutCase) {
    for (const char* id : {"goldentool", "GoldenTool", "GOLDENTOOL"}) {
        auto r = RewardsDatabase::GetReward(id);
        ASSERT_TRUE(r.has_value()) << id;
        ASSERT_EQ(r->size(), 1u) << id;
        EXPECT_EQ((*r)[0]->itemData->id, "multitool_gold") << id;
    }
    // An unknown or empty code gives no value at all, not an empty list.
    EXPECT_FALSE(RewardsDatabase::GetReward("no such code").has_value());
    EXPECT_FALSE(RewardsDatabase::GetReward("").has_value());
}

TEST_F(RewardsDatabaseTest, ARandomSetGivesOneOfItsOffers) {
    const RewardEntry* set = Set("mysterybox");
    ASSERT_NE(set, nullptr);
    // Twenty fixed seeds vary the draw while keeping each run repeatable.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        auto r = RewardsDatabase::GetReward("MysteryBox");
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), 1u);
        EXPECT_NE(std::find(set->data.begin(), set->data.end(), (*r)[0]), set->data.end());
    }
}

TEST_F(RewardsDatabaseTest, FixedOffersComeBeforeTheDrawnOne) {
    auto r = RewardsDatabase::GetReward("Welcome");
    ASSERT_TRUE(r.has_value());
    // Two fixed offers and one drawn make three.
    ASSERT_EQ(r->size(), 3u);
    auto* coins = dynamic_cast<CoinPackData*>((*r)[0]->itemData.get());
    ASSERT_NE(coins, nullptr) << "the first offer pays coins";
    EXPECT_EQ((*r)[0]->itemCount, 100);
    EXPECT_TRUE(coins->coinGlossa);
    EXPECT_EQ((*r)[1]->itemData->id, "Cupcakes");
    const RewardEntry* set = Set("welcome");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(std::find(set->data.begin(), set->data.end(), (*r)[2]), set->data.end());
}

}  // namespace
