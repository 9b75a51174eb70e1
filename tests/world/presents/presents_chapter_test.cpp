// The presents chapter in the house as the game loads it: delivering the last present plays the
// tree's "GetUltraVac", whose event reveals the UltraVac pickup by the tree; a run after a won one
// starts unwon.
#include <gtest/gtest.h>

#include "actors/player/actor_game_stats.h"
#include "ai/monster/actor_monster.h"
#include "engine/core/scene.h"
#include "support/game_house_fixture.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/profile/save_info.h"
#include "world/interactables/interactable_multi_tool_module.h"
#include "world/module_objects/vacuumable_quarb.h"
#include "world/presents/holdable_present.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

namespace {

class PresentsChapterTest : public quarb_test::GameHouseTest {
  protected:
    void BeforeScenes() override {
        SaveInfo::SetCurrentChapter(ChapterDatabase::GetChapterByID("gamemode_presents"));
    }
};

TEST_F(PresentsChapterTest, TheLastPresentRevealsTheUltraVacPickup) {
    auto* mode = PresentsMode::instance.get();
    ASSERT_NE(mode, nullptr);
    auto* tree = mode->tree();
    ASSERT_NE(tree, nullptr);
    auto* pickup = engine::GameObject::Find("UltraVacPickup");
    ASSERT_EQ(pickup, nullptr) << "found while hidden";
    ASSERT_EQ(static_cast<int>(mode->spawnedPresents().size()), mode->presentsNeeded());
    for (auto& p : mode->spawnedPresents()) {
        EXPECT_FALSE(tree->cinematicPlayed());
        tree->DeliverPresent(p->GetComponent<Holdable_Present>());
    }
    ASSERT_TRUE(tree->cinematicPlayed());
    Frames(15);  // a quarter of a second: the event has not come yet
    EXPECT_EQ(engine::GameObject::Find("UltraVacPickup"), nullptr);
    Frames(30);
    pickup = engine::GameObject::Find("UltraVacPickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_NE(pickup->GetComponent<Interactable_MultiToolModule>(), nullptr);
    Frames(180);  // the clip has ended: the pickup rests by the tree, within reach
    const glm::vec3 at = pickup->transform()->position();
    EXPECT_NEAR(at.x, -8.3f, 0.05f);
    EXPECT_NEAR(at.z, 1.5f, 0.05f);
    EXPECT_NEAR(at.y, 0.5f, 0.05f);
    EXPECT_NEAR(pickup->transform()->localScale().x, 1.0f, 1e-3f);
}

TEST_F(PresentsChapterTest, ARunAfterAWonOneStartsUnwon) {
    auto quarb = [] {
        auto* monster = Actor_Monster::monster.get();
        return monster ? monster->gameObject()->GetComponentInChildren<Vacuumable_Quarb>(true) : nullptr;
    };
    ASSERT_NE(quarb(), nullptr);
    quarb()->VacuumComplete();
    ASSERT_TRUE(Vacuumable_Quarb::quarbVacuumed());
    // The restart: both scenes again.
    for (const char* name : {"Game", "FarmHouse"})
        scenes().UnloadSceneNow(scenes().GetSceneByName(name));
    Frames(1);
    for (const char* name : {"FarmHouse", "Game"})
        ASSERT_TRUE(scenes().LoadScene(name).ok()) << name;
    Frames(2);
    EXPECT_FALSE(Vacuumable_Quarb::quarbVacuumed());
    ASSERT_NE(quarb(), nullptr);
    EXPECT_FALSE(quarb()->vacuumComplete());
    auto* stats = Player<Actor_GameStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->statsItem.won);
}

}  // namespace
