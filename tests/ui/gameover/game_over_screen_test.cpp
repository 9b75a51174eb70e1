// The game-over screen from its scene over the player's run statistics: the title and the panel
// by the run's result, the lives and the adverts; the present pictures and the family it names in
// its line; where its ways out lead.
#include <gtest/gtest.h>

#include <ostream>

#include "actors/family/family_member_data.h"
#include "actors/framework/actor.h"
#include "actors/player/actor_game_stats.h"
#include "actors/player/actor_store_family.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "systems/ads/ads.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/profile/lives.h"
#include "systems/profile/save_info.h"
#include "systems/services_fixture.h"
#include "ui/gameover/game_over.h"
#include "ui/menus/main_menu.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

namespace {

using Orvak::Common::Utility::SceneTransitionRequest;

struct ScreenCase {
    const char* name;
    bool statsWon;
    int lives;
    bool adverts;   // the advert system is running (after the age gate)
    bool presents;  // the presents chapter, whose monster was not vacuumed
    bool wonTitle, respawnOffer;
    int members;        // family members collected before the screen opens
    const char* shown;  // what the stats line says of the family or presents ("" with the offer)
};

class GameOverScreenTest : public quarb_test::ServicesTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    void Open(const ScreenCase& c) {
        StartGame();
        if (c.adverts) {
            MainMenu::copaInitializedEvent().Invoke();
            eng().RunFrames(1);
        }
        engine::PhysicsWorld::Get();
        eng().scenes().SetActiveScene(eng().scenes().CreateScene("Game"));
        auto* player =
            eng().scenes().Instantiate("templates/Player.json", glm::vec3(0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(player, nullptr);
        stats = player->GetComponent<Actor>()->GetBehaviour<Actor_GameStats>();
        ASSERT_NE(stats, nullptr);
        stats->statsItem.won = c.statsWon;
        auto* family = player->GetComponent<Actor>()->GetBehaviour<Actor_StoreFamily>();
        ASSERT_NE(family, nullptr);
        const char* members[] = {"assets/family/Dorra.json", "assets/family/Jorvi.json"};
        for (int i = 0; i < c.members; ++i)
            family->CollectFamilyMember(eng().assets().Find<FamilyMemberData>(members[i]));
        const char* chapter =
            c.presents ? "assets/chapters/gamemode_presents.json" : "assets/chapters/gamemode_farmhouse.json";
        SaveInfo::SetCurrentChapter(eng().assets().Find<ChapterData>(chapter));
        Lives::SetLives(c.lives);
        if (c.presents) {
            // The presents chapter's mode with its tree, no present delivered.
            auto* mode = engine::GameObject::Create("PresentsMode");
            mode->AddComponent<PresentsMode>()->_tree = mode->AddComponent<PresentsTree>();
        }
        engine::Log::StartCapture();
        auto scene = eng().scenes().LoadScene("MenuGameOver");
        ASSERT_TRUE(scene.ok()) << scene.error();
        eng().RunFrames(1);
        logged = engine::Log::StopCapture();
        for (auto* root : (*scene)->GetRootGameObjects())
            if (auto* s = root->GetComponent<GameOver>()) screen = s;
        ASSERT_NE(screen, nullptr);
    }

    Actor_GameStats* stats = nullptr;
    GameOver* screen = nullptr;
    std::vector<engine::Log::Line> logged;
};

TEST_P(GameOverScreenTest, ShowsTheTitleAndTheOfferOrTheStats) {
    const ScreenCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Open(c);
    EXPECT_EQ(Ads::isInitialized(), c.adverts);
    EXPECT_EQ(screen->won(), c.wonTitle);
    EXPECT_EQ(screen->_titles[0]->gameObject()->activeSelf(), !c.wonTitle);
    EXPECT_EQ(screen->_titles[1]->gameObject()->activeSelf(), c.wonTitle);
    EXPECT_EQ(screen->_respawnPanel->activeSelf(), c.respawnOffer);
    // The offer empties the stats; the stats show the run's time and send the score.
    EXPECT_EQ(screen->_time->text.empty(), c.respawnOffer);
    EXPECT_EQ(screen->scoreSent(), !c.respawnOffer);
    EXPECT_EQ(screen->_presentsSection->activeSelf(), c.presents && !c.respawnOffer);
    if (c.presents) {
        // None delivered: every present picture is dark.
        for (auto& image : screen->_presentsImages)
            EXPECT_EQ(image->color, GameOver::kPresentMissing);
    }
    // The stats line ends with what the screen shows of the family (or the presents).
    std::string line;
    for (auto& l : logged)
        if (l.text.rfind("GameOver: a ", 0) == 0 && l.text.find("; time ") != std::string::npos)
            line = l.text;
    if (c.respawnOffer) {
        EXPECT_EQ(line, "");
    } else {
        EXPECT_NE(line.find(c.wonTitle ? "GameOver: a won run;" : "GameOver: a lost run;"), std::string::npos)
            << line;
        EXPECT_EQ(line.substr(line.rfind(", ") + 2), c.shown) << line;
    }
}

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const ScreenCase kScreenCases[] = {
    {"lost on the last life with adverts: the offer", false, 0, true, false, false, true, 0, ""},
    {"lost on the last life, no advert system: the stats", false, 0, false, false, false, false, 0, "family 0 of 7"},
    {"a quit from the pause menu (lives -1): the stats", false, -1, true, false, false, false, 1, "family 1 of 7"},
    {"lost with lives left: the stats", false, 2, true, false, false, false, 0, "family 0 of 7"},
    {"won on the last life: the win title, no offer", true, 0, true, false, true, false, 2, "family 2 of 7"},
    {"presents: the stats' win does not count, the monster's capture does", true, 0, false, true, false, false, 0,
     "presents 0 of 7"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, GameOverScreenTest, ::testing::ValuesIn(kScreenCases));

TEST(GameOverRequests, MainMenuAndRestartLeaveForTheirScenes) {
    const SceneTransitionRequest menu = GameOver::MainMenuRequest();
    EXPECT_EQ(*menu.loadScenes, std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(*menu.unloadScenes,
              (std::vector<std::string>{"Game", "LockLayout", "FarmHouse", "MenuGameOver"}));
    EXPECT_EQ(menu.activeSceneName, "MainMenu");
    const SceneTransitionRequest restart = GameOver::RestartRequest();
    EXPECT_EQ(*restart.loadScenes, (std::vector<std::string>{"Game", "FarmHouse"}));
    EXPECT_EQ(*restart.unloadScenes,
              (std::vector<std::string>{"Game", "LockLayout", "FarmHouse", "MenuGameOver", "MenuGlobal"}));
    EXPECT_EQ(restart.activeSceneName, "FarmHouse");
    for (const auto* r : {&menu, &restart}) {
        EXPECT_TRUE(r->useLoadingScreen);
        EXPECT_EQ(r->loadingScreenDelay, 1.0f);
    }
}

}  // namespace
