// The wandering props: the practice mode, the distance rule, counted searches, the coin and
// secret thresholds, the start never chosen again, and small groups that cannot move.
#include "world/wandering/wandering_props.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_cinematic.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"
#include "systems/difficulty/difficulty.h"

namespace {

// Builds small worlds by hand. The order matters: MakeGroup records each group in groups,
// MakeProps hands over the groups recorded so far, and Begin then starts the play.
class WanderingPropsTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        player = engine::GameObject::Create("Player")->AddComponent<Actor>();
        player->gameObject()->AddComponent<Actor_Cinematic>();
        // A static pointer that outlives the fixture's objects, so each test has to point it at
        // its own player.
        Actor_Player::player = player;
        walker = engine::GameObject::Create("Walker")->AddComponent<Actor>();
    }

    // A group whose places stand 20 m apart along +X, each with a volume that fires on its
    // first entry; the first place is the start.
    WanderingPropGroup* MakeGroup(const std::string& name, int places, WanderingIntRange t,
                                  WanderingIntRange s) {
        auto* group = engine::GameObject::Create(name)->AddComponent<WanderingPropGroup>();
        for (int i = 0; i < places; ++i) {
            auto* place = engine::GameObject::Create(name + "_Place" + std::to_string(i));
            // Groups stand 100 m apart along Z. The group is added to groups only at the end of
            // this method, so the first one gets z = 0 and the second z = 100.
            place->transform()->setPosition(
                {20.0f * static_cast<float>(i), 0, 100.0f * static_cast<float>(groups.size())});
            place->transform()->SetParent(group->transform());
            auto* location = place->AddComponent<WanderingPropLocation>();
            location->_trigger = place->AddComponent<TriggerObject>();
            // The upper bound of a range is excluded, so {1, 2} always gives 1.
            location->_triggerCountRange = {1, 2};
            group->_propLocations.emplace_back(location);
        }
        group->_startingPropLocation = group->_propLocations[0];
        auto* secret = engine::GameObject::Create(name + "_Secret");
        secret->transform()->setPosition({0, 50, 0});
        // The secret place is not added to _propLocations, so it is not among the ordinary places.
        // Its height of 50 m makes an arrival there easy to recognise by position.
        group->_secretPropLocation = secret->AddComponent<WanderingPropLocation>();
        auto* prop = engine::GameObject::Create(name + "_Prop");
        group->_prop = prop->AddComponent<WanderingProp>();
        group->_prop->_searchable = prop->AddComponent<Interactable_Searchable>();
        group->_transitionThresholdRange = t;
        group->_secretThresholdRange = s;
        groups.push_back(group);
        return group;
    }
    WanderingProps* MakeProps(WanderingPropGroup* debugGroup = nullptr) {
        auto* props = engine::GameObject::Create("WanderingProps")->AddComponent<WanderingProps>();
        for (auto* g : groups)
            props->_propGroups.emplace_back(g);
        props->_useDebugGroup = debugGroup != nullptr;
        props->_debugGroup = debugGroup;
        props->_secretColliderObject = engine::GameObject::Create("Planks");
        props->_secretEffectsObject = engine::GameObject::Create("Glow");
        return props;
    }
    // The end of the cinematic is fired between two frames: the first lets the new components
    // start, the second lets the props respond. Everything that affects the start, such as the
    // difficulty mode, must be set before this call.
    void Begin() {
        Frames(1);
        player->GetComponent<Actor_Cinematic>()->endCinematic2Event.Invoke();
        Frames(1);
    }
    void PlayerAt(const glm::vec3& p) { player->transform()->setPosition(p); }
    // Someone walks through the current place's volume, the player far away; the prop moves.
    void Move(WanderingPropGroup* g) {
        auto* volume = g->currentLocation()->_trigger.get();
        // Entering and leaving at once frees the volume for another entry when the prop comes back
        // to this place. The player is then put 500 m below, far from every place, so distance
        // cannot hold the move back.
        volume->Trigger(walker);
        volume->ResetTrigger(walker);
        PlayerAt({0, -500, 0});
        Frames(1);
    }
    static void Search(WanderingPropGroup* g) { g->_prop->searchable()->interactedEvent.Invoke(); }

    Actor* player = nullptr;
    Actor* walker = nullptr;
    std::vector<WanderingPropGroup*> groups;
};

TEST_F(WanderingPropsTest, PracticeModeMovesNothing) {
    auto* g = MakeGroup("Toys", 4, {2, 3}, {3, 4});
    MakeProps(g);
    // Add returns a more general pointer. The cast is valid because the asset was created as
    // DifficultyModeData in the same expression.
    auto* practice = static_cast<DifficultyModeData*>(
        eng().assets().Add(std::make_unique<DifficultyModeData>(), "assets/test/practice.json"));
    practice->id = DifficultyModeData::kPracticeId;
    Difficulty::SetDifficultyMode(practice);
    Begin();
    EXPECT_FALSE(g->isActive());
    // Does everything that would move a prop in a normal game, so the unchanged place, parent and
    // count below are due to the practice mode.
    Move(g);
    EXPECT_EQ(g->currentLocation(), g->_startingPropLocation.get());
    EXPECT_EQ(g->_prop->transform()->parent(), g->_startingPropLocation->transform());
    EXPECT_TRUE(g->_startingPropLocation->gameObject()->activeSelf());
    EXPECT_EQ(g->transitionCount(), 0);
}

TEST_F(WanderingPropsTest, NoMoveWhileThePlayerIsWithinTheMinimumDistanceOfEitherPlace) {
    auto* g = MakeGroup("Toys", 3, {2, 3}, {3, 4});
    MakeProps(g);
    Begin();
    auto* volume = g->currentLocation()->_trigger.get();
    volume->Trigger(walker);
    ASSERT_TRUE(g->transitionPending());
    // Both positions are copied now, because after the move currentLocation() is a different
    // place. The next place is already chosen while the move is pending.
    const glm::vec3 from = g->currentLocation()->transform()->position();
    const glm::vec3 to = g->nextLocation()->transform()->position();
    // Each point is 6.9 m from one place and at least 13.1 m from the other, so the two ends of
    // the move are tested separately.
    for (const glm::vec3& near : {from + glm::vec3(6.9f, 0, 0), to + glm::vec3(0, 0, 6.9f)}) {
        PlayerAt(near);
        Frames(3);
        EXPECT_EQ(g->transitionCount(), 0);
    }
    // No second trigger is needed: the pending move waits and happens once the player is far away.
    PlayerAt({0, -500, 0});
    Frames(1);
    EXPECT_EQ(g->transitionCount(), 1);
    EXPECT_EQ(g->_prop->transform()->position(), to);
    EXPECT_FALSE(g->_startingPropLocation->gameObject()->activeSelf());
}

TEST_F(WanderingPropsTest, CountedSearchesGiveCoinsFromTAndTheSecretAtSForEveryGroup) {
    auto* g = MakeGroup("Toys", 5, {2, 3}, {3, 4});  // T 2, S 5
    auto* other = MakeGroup("Tools", 4, {2, 3}, {3, 4});
    auto* props = MakeProps(g);
    Begin();
    ASSERT_EQ(g->transitionEventThreshold(), 2);
    // S is counted on top of T: {2, 3} gives 2, {3, 4} gives 3, and 2 + 3 = 5.
    ASSERT_EQ(g->secretEventThreshold(), 5);
    auto* searchable = g->_prop->searchable();
    std::vector<int> coinsAfterMove;
    // Visits 1 to 4 bring the count to 4, one short of S. The first move happens at count 1, below
    // T, and gives no coins; the moves at counts 2, 3 and 4 give 1 to 3 each.
    for (int visit = 1; visit <= 4; ++visit) {
        Search(g);
        Search(g);  // twice at one place counts once
        EXPECT_EQ(g->interactionCount(), visit);
        // Emptied before each move, so whatever is found afterwards was put there by that move.
        searchable->SetCoins(0);
        Move(g);
        coinsAfterMove.push_back(searchable->coins());
    }
    EXPECT_EQ(coinsAfterMove[0], 0);
    for (size_t i = 1; i < coinsAfterMove.size(); ++i) {
        EXPECT_GE(coinsAfterMove[i], 1) << "move " << i + 1;
        EXPECT_LE(coinsAfterMove[i], 3) << "move " << i + 1;
    }
    EXPECT_FALSE(props->secretActivated());
    // The fifth counted search reaches S. The secret is activated within the call, with no move or
    // frame in between.
    Search(g);
    EXPECT_TRUE(props->secretActivated());
    // The other group was never searched and is not the debug group, yet its prop must go to its
    // own secret place too.
    for (auto* group : {g, other}) {
        EXPECT_EQ(group->currentLocation(), group->_secretPropLocation.get());
        EXPECT_TRUE(group->_secretPropLocation->gameObject()->activeInHierarchy()) << "the prop must show";
        EXPECT_EQ(group->_prop->transform()->position(), glm::vec3(0, 50, 0));
    }
    EXPECT_FALSE(props->_secretColliderObject->activeSelf());
    EXPECT_TRUE(props->_secretEffectsObject->activeSelf());
    EXPECT_FALSE(g->isActive()) << "no more moves after the secret";
}

TEST_F(WanderingPropsTest, NeverBackToTheStartAndTwoPlacesStay) {
    auto* g = MakeGroup("Toys", 3, {50, 51}, {50, 51});
    MakeProps(g);
    Begin();
    std::set<const WanderingPropLocation*> visited;
    for (int i = 0; i < 12; ++i) {
        Move(g);
        EXPECT_NE(g->currentLocation(), g->_startingPropLocation.get());
        visited.insert(g->currentLocation());
    }
    // Of three places the start is barred after the first move, so twelve moves can only go back
    // and forth between the other two.
    EXPECT_EQ(visited.size(), 2u);
    EXPECT_EQ(g->transitionCount(), 12);

    // Forgets the first group, so the second WanderingProps gets the small one alone.
    groups.clear();
    auto* small = MakeGroup("Small", 2, {50, 51}, {50, 51});
    MakeProps(small);
    Begin();
    Move(small);  // the only other place
    EXPECT_EQ(small->transitionCount(), 1);
    // From the second place the only other one is the start, which is barred. The request must be
    // dropped and not stay pending.
    Move(small);  // none is left: the prop stays, no hang
    EXPECT_EQ(small->transitionCount(), 1);
    EXPECT_FALSE(small->transitionPending());
}

}  // namespace
