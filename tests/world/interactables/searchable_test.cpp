// Searching: the monster roll, the release and its flight, the coins, repeated searches and
// resets, the outline step and the slime-shades marker.
#include "world/interactables/interactable_searchable.h"

#include <glm/geometric.hpp>

#include "actors/powerups/actor_powerup_module_slime_shades.h"
#include "ai/family/actor_family_ai.h"
#include "engine/core/log.h"
#include "engine/core/object_queries.h"
#include "searchable_fixture.h"
#include "systems/profile/coins.h"
#include "world/interactables/highlight.h"

namespace {

using MonsterState = Actor_MonsterAI::MonsterState;
using SearchableTest = quarb_test::SearchableFixture;

// One row describes the cupboard, the mode and the monster before the search, then what that
// search must cause.
struct SearchCase {
    const char* name;
    bool content;
    int coins;
    bool searchedBefore;
    const char* modeId;
    bool patrolled;
    float rate;  // 2 always passes the roll, 0 never
    bool monster;
    bool released;
    int coinsPaid;
};

class SearchTableTest : public quarb_test::SearchableFixture,
                        public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTableTest, OneSearch) {
    const auto& c = GetParam();
    mode->id = c.modeId;
    // All eight entries get the same rate, so the row does not depend on which entry the search
    // reads.
    mode->interactableSpawnRates = std::vector<float>(8, c.rate);
    auto* brain = Monster(c.patrolled);
    auto* s = Searchable("Cupboard");
    if (c.content) s->SetSpawnPrefab(prop);
    s->SetCoins(c.coins);
    // The first search has to leave no trace in the results: the coins are filled up again and the
    // brain goes back to Hidden, or a monster freed by the first search would be counted for the
    // second.
    if (c.searchedBefore) {
        s->Interact(actor);
        s->SetCoins(c.coins);  // the first search may have paid; the table asks about the second
        brain->ChangeState(MonsterState::Hidden);
    }
    // Coins and release are compared with their state just before the measured search, so what the
    // first search paid or released is not counted.
    const int before = Coins::numCoins();
    const bool releasedBefore = s->spawned();
    int interacted = 0;
    // The listener is added after any earlier search, so exactly one call is expected even in the
    // rows that search twice.
    s->interactedEvent.AddListener(s->interactedEvent.Bind(this, &interacted, [&] { ++interacted; }));
    s->Interact(actor);
    EXPECT_EQ(brain->currentState() == MonsterState::SpawningFromObject, c.monster);
    EXPECT_EQ(s->spawned() && !releasedBefore, c.released);
    EXPECT_EQ(Coins::numCoins() - before, c.coinsPaid);
    EXPECT_EQ(interacted, 1);
    EXPECT_TRUE(s->interacted());
}

// With content inside, no monster comes even at a rate of 2. In "SecondSearchOfFull" the cupboard
// holds 4 coins again but pays 0, so `SetCoins` alone does not make a searched cupboard pay once
// more.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTableTest,
    ::testing::Values(
        SearchCase{"ContentAndCoinsInOneSearch", true, 5, false, "normal", true, 2, false, true, 5},
        SearchCase{"EmptyReleasesTheMonster", false, 0, false, "normal", true, 2, true, false, 0},
        SearchCase{"EmptyWithCoinsToo", false, 3, false, "normal", true, 2, true, false, 3},
        SearchCase{"FailedRoll", false, 0, false, "normal", true, 0, false, false, 0},
        SearchCase{"Practice", false, 0, false, "practice", true, 2, false, false, 0},
        SearchCase{"BeforeTheFirstPatrol", false, 0, false, "normal", false, 2, false, false, 0},
        SearchCase{"SecondSearchOfEmpty", false, 0, true, "normal", true, 2, false, false, 0},
        SearchCase{"SecondSearchOfFull", true, 4, true, "normal", true, 2, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchableTest, ContentFliesForItsLengthThenStaysPinned) {
    auto* s = Searchable("Cupboard");
    s->SetSpawnPrefab(prop);
    s->Interact(actor);
    auto* object = s->spawnedObject();
    ASSERT_NE(object, nullptr);
    const glm::vec3 target = s->_spawnTargetPosition->position();
    // The target lies 0.6 m in front and 0.5 m up, about 0.78 m away. After 30 frames the content
    // must still be on its way, and after 18 more it must have arrived, so the flight ends between
    // 0.5 and 0.8 s.
    Seconds(0.5f);
    EXPECT_GT(glm::distance(object->transform()->position(), target), 0.05f);
    Seconds(0.3f);
    EXPECT_LT(glm::distance(object->transform()->position(), target), 1e-5f);
    // The object is pushed away by hand and must be back one frame later, which shows that its
    // position is still being set after the landing.
    object->transform()->setPosition({5, 5, 5});
    Frames(1);
    EXPECT_LT(glm::distance(object->transform()->position(), target), 1e-5f);
}

TEST_F(SearchableTest, AFamilyMemberRunsItsOwnEmergence) {
    auto* s = Searchable("Cupboard");
    s->SetSpawnPrefab(member);
    s->Interact(actor);
    // A family member is not kept as `spawnedObject`; its own AI gets the start and end points
    // instead, so the object has to be looked up by name.
    EXPECT_EQ(s->spawnedObject(), nullptr);
    auto* made = engine::GameObject::Find("Member");
    ASSERT_NE(made, nullptr);
    auto* ai = made->GetComponent<Actor_FamilyAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->spawned());
    EXPECT_EQ(ai->spawnStart(), s->transform()->position());
    EXPECT_EQ(ai->spawnEnd(), s->_spawnTargetPosition->position());
}

TEST_F(SearchableTest, AResetPaysNewCoinsButNeverReleasesTwice) {
    auto* s = Searchable("Cupboard");
    s->_oneTimeSearch = true;
    s->SetSpawnPrefab(prop);
    s->Interact(actor);
    EXPECT_FALSE(s->CanInteract(actor));
    // `ResetSearchable` makes the one-time cupboard usable again and `ResetCoins` gives it a new
    // payment. The content's release is not undone by either, so the second search adds 3 coins
    // and no second prop.
    s->ResetSearchable();
    s->ResetCoins(3);
    EXPECT_TRUE(s->CanInteract(actor));
    const int before = Coins::numCoins();
    s->Interact(actor);
    EXPECT_EQ(Coins::numCoins() - before, 3);
    int props = 0;
    // Game objects are counted through their transforms; each name comparison adds 0 or 1.
    for (auto* t : engine::FindObjectsOfType<engine::Transform>())
        props += t->gameObject()->name() == "Prop";
    EXPECT_EQ(props, 1);
}

TEST_F(SearchableTest, MissingTargetIsLoggedAndNoMonsterComesOut) {
    // A rate of 2 always passes the roll, so the monster staying hidden can only be due to the
    // missing target.
    mode->interactableSpawnRates = std::vector<float>(8, 2.0f);
    auto* brain = Monster(true);
    auto* empty = Searchable("EmptyBox", {0, 0, 2}, false);
    auto* full = Searchable("FullBox", {2, 0, 2}, false);
    full->SetSpawnPrefab(prop);
    engine::Log::StartCapture();
    empty->Interact(actor);
    full->Interact(actor);
    EXPECT_TRUE(engine::Log::CapturedContains("\"EmptyBox\": _spawnTargetPosition: not set"));
    EXPECT_TRUE(engine::Log::CapturedContains("\"FullBox\": _spawnTargetPosition: not set"));
    engine::Log::StopCapture();
    EXPECT_EQ(brain->currentState(), MonsterState::Hidden);
    Seconds(1.0f);
    // Without a target the content is still made, but it stays at the cupboard's own position even
    // after a second.
    EXPECT_EQ(full->spawnedObject()->transform()->position(), full->transform()->position());
}

TEST_F(SearchableTest, AShortSpawnRateListRollsNothingAndSaysSoOnce) {
    mode->interactableSpawnRates = {};
    auto* brain = Monster(true);
    engine::Log::StartCapture();
    // Two different searchables meet the same empty list, yet one message is expected, so the
    // memory of having logged it cannot belong to a single searchable.
    Searchable("A")->Interact(actor);
    Searchable("B")->Interact(actor);
    EXPECT_EQ(engine::Log::CapturedCount("interactableSpawnRates: 0 entries"), 1);
    engine::Log::StopCapture();
    EXPECT_EQ(brain->currentState(), MonsterState::Hidden);
}

TEST_F(SearchableTest, TheOutlineShowsInReachUntilSearchedWithoutAnyContent) {
    auto* s = Searchable("Cupboard");
    auto* highlight = s->gameObject()->AddComponent<Highlight>();
    auto* outline = engine::GameObject::Create("Outline");
    outline->SetActive(false);
    s->_highlight = highlight;
    s->_outlineObjects = {outline};
    highlight->EnableHighlight();
    // The outline follows the highlight in the searchable's update, so a frame has to pass after
    // each change before it is checked.
    Frames(1);
    EXPECT_TRUE(outline->activeSelf());
    highlight->DisableHighlight();
    Frames(1);
    EXPECT_FALSE(outline->activeSelf());
    highlight->EnableHighlight();
    // The highlight is still on during this search; the outline must go because the cupboard was
    // searched, even though it was empty.
    s->Interact(actor);
    Frames(1);
    EXPECT_FALSE(outline->activeSelf());
}

TEST_F(SearchableTest, TheSlimeShadesMarkerShowsWithTheShadesAndGoesWithTheRelease) {
    auto* s = Searchable("Cupboard");
    s->SetSpawnPrefab(member);
    s->SetSlimeHighlight(prop);
    auto* marker = s->slimeHighlight();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform()->parent(), nullptr);
    EXPECT_FALSE(marker->activeSelf());
    // The events are static, so the test can raise them without a player who wears the shades. The
    // marker reacts at once, with no frame in between.
    Actor_PowerupModule_SlimeShades::shadesOnEvent().Invoke();
    EXPECT_TRUE(marker->activeSelf());
    Actor_PowerupModule_SlimeShades::shadesOffEvent().Invoke();
    EXPECT_FALSE(marker->activeSelf());
    s->Interact(actor);
    // The marker is only marked for destruction at this point and the pointer can still be read,
    // so the request is checked rather than a null pointer.
    EXPECT_TRUE(marker->destroyRequested());
}

}  // namespace
