// The family member's brain in the small test house: its life from the burst to the run and the
// cower, the catch, the run points and a house without a patrol graph.
#include <gtest/gtest.h>

#include "ai/family/family_members.h"
#include "common/utility/extra_math.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/math/random.h"
#include "family_house_fixture.h"

namespace {

using quarb_test::FamilyHouseTest;
using FS = Actor_FamilyAI::FamilyState;

class FamilyAITest : public FamilyHouseTest {};

TEST_F(FamilyAITest, BurstsOutScreamsMakesANoiseAndRunsAtTheSpeedOfTheCollectedCount) {
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    // Three members are stored before the new one appears, because its running speed depends on
    // that count.
    for (const char* id : {"a", "b", "c"})
        store->CollectFamilyMember(Data(id));
    Member& m = MakeMember(Data("Pippet"), {-6.1f, 0.5f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    const float t0 = Now();
    EXPECT_EQ(m.states, (std::vector<FS>{FS::SpawningFromObject}));
    EXPECT_EQ(m.ai->_mesh->localScale(), glm::vec3(0.0f)) << "grows out of the furniture";
    EXPECT_EQ(FamilyMembers::familyInWorld().size(), 1u);

    ASSERT_TRUE(RunUntilFamilyState(m, FS::Screaming, 0.6f));
    // The burst takes half a second and the scream two more, which is why the run is expected 2.5
    // s after the start.
    EXPECT_NEAR(Now() - t0, 0.5f, 0.05f);
    EXPECT_NEAR(m.ai->_mesh->localScale().x, m.ai->_spawnScale.x, 1e-4f);
    // Forgets what was heard during the burst, so the single noise counted below belongs to the
    // scream.
    heard().clear();
    ASSERT_TRUE(RunUntilFamilyState(m, FS::RunningAway, 2.1f));
    EXPECT_NEAR(Now() - t0, 2.5f, 0.1f);
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_FLOAT_EQ(heard()[0].radius, 15.0f);
    EXPECT_NEAR(heard()[0].position.y, m.ai->transform()->position().y + 1.0f, 0.05f);
    // The speed rises evenly from 2 with the collected count: three members give 2 + 9/7, about
    // 3.286.
    EXPECT_NEAR(m.ai->navMeshAgent()->speed(), 2.0f + 3.0f * 3.0f / 7.0f, 1e-4f);
    EXPECT_NEAR(m.ai->navMeshAgent()->speed(), 3.29f, 0.01f);
}

// Height weighs three times in the distance to the player, so someone one floor up does not keep
// the member running.
TEST_F(FamilyAITest, RunsWhileThePlayerIsNearCowersAfterFiveSecondsAwayAndAFloorUpCountsThreefold) {
    struct Case {
        const char* what;
        glm::vec3 offset;  // the player, kept at this offset from the member
        bool cowers;
    };
    for (const Case& c : {Case{"2 m away on the floor", {2.0f, 0.0f, 0.0f}, false},
                          Case{"3 m straight above (9 m)", {0.0f, 3.0f, 0.0f}, true}}) {
        SCOPED_TRACE(c.what);
        MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
        Member& m = MakeMember(Data("Dorra"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
        ASSERT_TRUE(RunUntilFamilyState(m, FS::RunningAway, 3.0f));
        const float start = Now();
        // The condition also does the work of each check: it moves the player along with the
        // running member before reading the state, so the offset holds for the whole run. The
        // result is ignored because the near case is meant to time out.
        RunUntil(
            [&] {
                PlacePlayer(m.ai->transform()->position() + c.offset);
                return m.ai->currentState() == FS::Cowering;
            },
            7.0f);
        EXPECT_EQ(m.ai->currentState() == FS::Cowering, c.cowers);
        if (c.cowers) {
            EXPECT_NEAR(Now() - start, 5.0f, 0.1f);
        }
        // Each case builds its own player and member, so the old pair is removed first.
        engine::Object::DestroyImmediate(m.actor->gameObject());
        engine::Object::DestroyImmediate(playerActor->gameObject());
        Frames(1);
    }
}

TEST_F(FamilyAITest, ACoweringMemberRunsAgainOnlyWhenThePlayerComesWithinThreeMetres) {
    MakeFamilyPlayer({-3.0f, 0.0f, 20.0f});
    Member& m = MakeMember(Data("Bastel"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    // Burst and scream take 2.5 s and the time away five more, so cowering is due after about 7.5
    // s, within the nine allowed.
    ASSERT_TRUE(RunUntilFamilyState(m, FS::Cowering, 9.0f));
    const glm::vec3 at = m.ai->transform()->position();
    // The two offsets, 3.2 m and 2.5 m, lie on either side of the three-metre limit. Both are
    // level, so the extra weight of height plays no part.
    PlacePlayer(at + glm::vec3(3.2f, 0.0f, 0.0f));
    Frames(30);
    EXPECT_EQ(m.ai->currentState(), FS::Cowering);
    PlacePlayer(at + glm::vec3(2.5f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(m.ai->currentState(), FS::RunningAway);
    EXPECT_EQ(m.ai->timeAwayFromPlayer(), 0.0f);
}

TEST_F(FamilyAITest, EachRunPointIsLinkedToTheOneBefore) {
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    Member& m = MakeMember(Data("Wuffin"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f}, false);
    engine::Transform* first = m.ai->PickNewRunPoint();
    // With no run point yet there are no links to follow, so the first pick is the patrol point
    // closest to the member.
    EXPECT_EQ(first, patrol->GetClosestPatrolPoint(m.ai->transform()->position()));
    engine::Transform* previous = first;
    for (int i = 0; i < 6; ++i) {
        const auto linked = patrol->GetLinkedPoints(previous);
        engine::Transform* next = m.ai->PickNewRunPoint();
        ASSERT_NE(next, nullptr);
        // Later picks must follow the graph's links, so the member moves from neighbour to
        // neighbour instead of jumping across the house.
        EXPECT_NE(std::find(linked.begin(), linked.end(), next), linked.end()) << i;
        EXPECT_EQ(m.ai->currentRunPoint(), next);
        previous = next;
    }
}

TEST_F(FamilyAITest, WithNoCompletePathToAnyLinkedPointTheMemberStillRunsForTheFirstShuffled) {
    // Behind the closed door A3's only neighbours are B1 and a second point beside it.
    Point(patrol->transform(), "B0", {1.5f, 0.0f, -1.5f});
    link->setActivated(false);
    MakeFamilyPlayer({-4.0f, 0.0f, 0.0f});
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Member& m = MakeMember(Data("Rulo"), {-2.0f, 0.0f, 1.0f}, {-2.0f, 1.0f, 1.0f}, false);
        ASSERT_EQ(m.ai->PickNewRunPoint(), A3) << "the first pick is the closest point";
        auto linked = patrol->GetLinkedPoints(A3);
        ASSERT_EQ(linked.size(), 2u);
        // The same seed is set before the test's own shuffle and again before the pick, so both
        // draw the same random numbers and the front of the copy predicts the choice. This works
        // only while the pick shuffles the same list in the same order and draws nothing before
        // it.
        engine::Random::InitState(seed);
        Orvak::Common::Utility::ExtraMath::Shuffle(linked);
        engine::Random::InitState(seed);
        EXPECT_EQ(m.ai->PickNewRunPoint(), linked.front());
        engine::Object::DestroyImmediate(m.actor->gameObject());
    }

    // Played out: the member runs to A3, then for the door, and stops at it on its own side.
    Member& m = MakeMember(Data("Rulo"), {-2.0f, 0.0f, 1.0f}, {-2.0f, 1.0f, 1.0f});
    ASSERT_TRUE(RunUntilFamilyState(m, FS::RunningAway, 3.0f));
    EXPECT_EQ(m.ai->currentRunPoint(), A3);
    ASSERT_TRUE(RunUntil([&] { return m.ai->currentRunPoint() != A3; }, 5.0f));
    EXPECT_EQ(m.ai->currentState(), FS::RunningAway);
    // The next point lies beyond the closed door, so the path is partial and leads only as far as
    // the member can get.
    EXPECT_EQ(m.ai->navMeshAgent()->pathStatus(), engine::NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(RunUntil([&] { return m.ai->transform()->position().x > -1.0f; }, 3.0f))
        << "it walks up to the closed door";
    EXPECT_LT(m.ai->transform()->position().x, 0.0f) << "and stays on its side";
}

TEST_F(FamilyAITest, WithoutAPatrolGraphTheMemberCowersInsteadOfRunning) {
    engine::Object::DestroyImmediate(patrol->gameObject());
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    Member& m = MakeMember(Data("Nubbin"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    // Three seconds cover the burst and scream but not the five seconds away that end an ordinary
    // run, so the cowering must come from the missing graph.
    ASSERT_TRUE(RunUntilFamilyState(m, FS::Cowering, 3.0f));
    EXPECT_EQ(m.ai->currentRunPoint(), nullptr);
    EXPECT_EQ(m.states.back(), FS::Cowering);
}

TEST_F(FamilyAITest, ACatchSendsEveryActiveMemberToCowerForSevenAndAHalfSecondsButOneBeingSuckedUpFliesOn) {
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    Member& running = MakeMember(Data("Rulo"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    Member& sucked = MakeMember(Data("Jorvi"), {-8.0f, 0.0f, -2.0f}, {-8.0f, 1.0f, -2.0f});
    ASSERT_TRUE(RunUntilFamilyState(running, FS::RunningAway, 3.0f));
    // The state is set directly, so no vacuuming is needed to have a member in flight when the
    // catch begins.
    sucked.ai->ChangeState(FS::SuckingUp);
    caught->playerCaughtStartEvent.Invoke();
    EXPECT_EQ(running.ai->currentState(), FS::Cowering);
    // No frame has run since the event, so the timer still holds its full value.
    EXPECT_FLOAT_EQ(running.ai->ignorePlayerTimer(), 7.5f);
    EXPECT_EQ(sucked.ai->currentState(), FS::SuckingUp);
    EXPECT_FALSE(sucked.ai->navMeshAgent()->gameObject()->activeSelf()) << "its agent stays off";
    // The player right beside it does not rouse it until the time has passed.
    RunUntil(
        [&] {
            PlacePlayer(running.ai->transform()->position() + glm::vec3(1.0f, 0.0f, 0.0f));
            return running.ai->currentState() != FS::Cowering;
        },
        8.0f);
    // One metre is well inside the range that rouses a cowering member, so only the timer holds it
    // back. Eight seconds leave half a second after the 7.5 have passed.
    EXPECT_EQ(running.ai->currentState(), FS::RunningAway);
}

}  // namespace
