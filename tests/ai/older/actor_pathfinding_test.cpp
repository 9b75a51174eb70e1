// The older path follower: corners, arrival, and the door crossing on the doorway link.
#include "ai/older/actor_pathfinding.h"

#include <cmath>

#include "older_ai_fixture.h"

namespace {

class OlderPathfindingTest : public quarb_test::OlderAiTest {
  protected:
    // The object stays inactive while its parts are added, so the speed and the behaviour list are
    // in place before SetActive(true) wakes them.
    Actor_Pathfinding* Follower(const glm::vec3& at, float speed = 2.0f) {
        auto* go = engine::GameObject::Create("Follower");
        go->SetActive(false);
        go->transform()->setPosition(at);
        auto* actor = go->AddComponent<Actor>();
        auto* f = go->AddComponent<Actor_Pathfinding>();
        f->_defaultMoveSpeed = speed;
        actor->actorBehaviours.emplace_back(f);
        go->SetActive(true);
        return f;
    }
    static glm::vec3 Pos(Actor_Pathfinding* f) { return f->transform()->position(); }
    // atan2(x, z) gives 0 along +Z, 90 along +X and -90 along -X, so the result lies between -180
    // and 180.
    static float Yaw(Actor_Pathfinding* f) {
        glm::vec3 fw = f->transform()->forward();
        return glm::degrees(std::atan2(fw.x, fw.z));
    }
};

TEST_F(OlderPathfindingTest, ANearCornerIsSkippedInOneUpdate) {
    auto* f = Follower({-6, 0, -2});
    f->PathfindToPoint({-6, 0, 1});
    ASSERT_GE(f->path().corners().size(), 2u);
    // Placed 5 cm short of the first corner, the follower must pass on to corner 1 and still gain
    // ground within the same frame.
    f->transform()->setPosition(f->path().corners()[0] + glm::vec3(0, 0, -0.05f));
    f->BeginMoving();
    Frames(1);
    EXPECT_EQ(f->currentCornerIndex(), 1);
    EXPECT_GT(Pos(f).z, -2.05f);  // toward the far corner
}

TEST_F(OlderPathfindingTest, PlanningAloneDoesNotMoveAndArrivalHoldsWhileStill) {
    auto* f = Follower({-6, 0, -2}, 4.0f);
    f->PathfindToPoint({-6, 0, 1});
    Frames(10);
    EXPECT_NEAR(glm::distance(Pos(f), glm::vec3(-6, 0, -2)), 0.0f, 0.02f);
    f->_stopAtDestination = true;
    f->BeginMoving();
    FramesUntil([&] { return f->withinDestinationRange; });
    ASSERT_TRUE(f->withinDestinationRange);
    EXPECT_FALSE(f->moving);
    // The new goal is about 4 m from where it stands, yet the flag holds because nothing has set
    // it moving again.
    f->PathfindToPoint({-6, 0, -3});  // the destination moves away, the follower stays
    Frames(5);
    EXPECT_TRUE(f->withinDestinationRange);
}

TEST_F(OlderPathfindingTest, AReverseCrossingStartsAtTheLinksEndFacingTheDoorsYawPlus180) {
    auto* door = AddDoor();
    door->Open();
    auto* f = Follower({3, 0, 0}, 2.0f);
    f->PathfindToPoint({-5, 0, 0});
    f->BeginMoving();
    FramesUntil([&] { return f->movingThroughDoor(); });
    ASSERT_TRUE(f->movingThroughDoor());
    EXPECT_LT(glm::distance(Pos(f), link->endPosition()), 0.05f);
    Frames(30);
    // The fold keeps both sides of the half turn together: a yaw of -179 becomes 181 and 179 stays
    // 179, both within 5 of 180. The facing comes from the door, not the travel, which runs toward
    // -X.
    EXPECT_NEAR(std::fmod(Yaw(f) + 360.0f, 360.0f), 180.0f, 5.0f);
    // A second door during the crossing starts nothing.
    const glm::vec3 before = Pos(f);
    f->BeginDoorRoutine(door, false);
    Frames(1);
    EXPECT_LT(Pos(f).x, before.x);
    FramesUntil([&] { return !f->movingThroughDoor(); });
    EXPECT_LT(glm::distance(Pos(f), link->startPosition()), 0.05f);
    EXPECT_FALSE(door->aiPassingThrough());
}

TEST_F(OlderPathfindingTest, AClosedDoorIsOpenedAndCrossedNeverSlidThroughAtAnySpeed) {
    auto* door = AddDoor();
    for (float speed : {1.0f, 2.0f, 5.0f}) {
        // The door is shared by the three runs and each leaves it open, so it is shut again for
        // the next.
        door->Close();
        auto* f = Follower({-6, 0, 0}, speed);
        int crossings = 0;
        f->passThroughDoorEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(f, &crossings, [&crossings] { ++crossings; }));
        f->PathfindToPoint({6, 0, 0});
        f->_stopAtDestination = true;
        f->BeginMoving();
        bool slid = false;
        // At 60 frames a second the cap is 20 s. The slowest run needs 12 s for its 12 m, which
        // leaves time for the door.
        for (int i = 0; i < 1200 && f->moving; ++i) {
            Frames(1);
            // Being within 0.9 m of the doorway's middle outside the crossing routine means
            // ordinary path movement carried it through.
            if (!f->movingThroughDoor() && std::abs(Pos(f).x) < 0.9f) slid = true;
        }
        EXPECT_FALSE(slid) << speed;
        EXPECT_EQ(crossings, 1) << speed;
        EXPECT_TRUE(door->open) << speed;
        EXPECT_LT(glm::distance(Pos(f), glm::vec3(6, 0, 0)), 0.2f) << speed;
        // The follower goes before the next one is made, so two never meet at the door.
        engine::Object::Destroy(f->gameObject());
        Frames(1);
    }
}

}  // namespace
