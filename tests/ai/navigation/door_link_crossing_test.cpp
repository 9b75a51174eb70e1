// A creature's agent crossing the doorway link under script, door and all.
#include "ai/navigation/door_link_crossing.h"

#include "support/door_level_fixture.h"

namespace {

// The tests walk an agent to the doorway link and let the crossing carry it over, calling Update
// by hand before each frame as a brain would. A test first gives a destination, then uses
// WalkToTheLink, may set the agent's exact place with PlaceAtTheStart, and lets Cross record when
// the link was entered and completed. The crossing object lives as long as the test, so agents
// that follow one another share it.
class DoorLinkCrossingTest : public quarb_test::DoorLevelTest {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // Frames of the brain (crossing first) until the agent is on the link.
    void WalkToTheLink(engine::NavMeshAgent* a) {
        for (int i = 0; i < 600 && !a->isOnOffMeshLink(); ++i) {
            crossing.Update(*a, kDt);
            Frames(1);
        }
        ASSERT_TRUE(a->isOnOffMeshLink());
    }
    // Stands the agent on its link, `short` metres before the start.
    static void PlaceAtTheStart(engine::NavMeshAgent* a, float shortOfStart = 0.0f) {
        auto data = a->currentOffMeshLinkData();
        // The unit vector points from the end towards the start, so a positive distance puts the
        // agent before the link and not on it.
        glm::vec3 back = glm::normalize(data.startPos - data.endPos);
        a->transform()->setPosition(data.startPos + back * shortOfStart + glm::vec3(0, a->baseOffset(), 0));
    }
    struct Crossed {
        int enteredAt = -1;    // frame of the link (0: the first) it was entered in
        int completedAt = -1;  // frame it was complete in
        int entries = 0;
        // Starts away from zero, so a zero found later was really read from the agent.
        glm::vec3 velocityAtTheEnd{1.0f};
    };
    Crossed Cross(engine::NavMeshAgent* a, int limit = 600) {
        Crossed c;
        for (int i = 0; i < limit && a->isOnOffMeshLink(); ++i) {
            // Update returns true in the frame the link is entered; counting these shows whether a
            // link is entered more than once.
            if (crossing.Update(*a, kDt)) {
                ++c.entries;
                if (c.enteredAt < 0) c.enteredAt = i;
            }
            // Asked before the frame runs, so the recorded frame and velocity are those left by
            // the Update that finished the link.
            if (!a->isOnOffMeshLink()) {
                c.completedAt = i;
                c.velocityAtTheEnd = a->velocity();
            }
            Frames(1);
        }
        return c;
    }

    DoorLinkCrossing crossing;
};

TEST_F(DoorLinkCrossingTest, AClosedDoorIsOpenedOnceAndAnOpenOneLeftOpen) {
    struct Case {
        const char* name;
        bool door;
        bool openBefore;
        float shortOfStart;  // where the agent stands when it stops at the link
    };
    const Case cases[] = {
        {"closed door, already at the start", true, false, 0.0f},
        {"closed door, walked to the start", true, false, 0.12f},
        {"open door", true, true, 0.0f},
        {"no door", false, false, 0.12f},
    };
    // The level is built once for all the rows; each row adds its own agent and door and removes
    // them at its end.
    Build();
    for (const auto& c : cases) {
        Interactable_Door* door = c.door ? AddDoor() : nullptr;
        if (door && c.openBefore) door->Open();
        auto* a = Agent(At("SpawnA"));
        ASSERT_TRUE(a->SetDestination(At("SpawnB")));
        WalkToTheLink(a);
        PlaceAtTheStart(a, c.shortOfStart);
        // Cleared after the walk, so that only noises from the crossing itself are counted.
        heard().clear();
        Crossed crossed = Cross(a);
        EXPECT_EQ(crossed.entries, 1) << c.name;
        // 0.12 m at 3 m/s takes three frames; it is entered in the next.
        EXPECT_EQ(crossed.enteredAt, c.shortOfStart > 0 ? 3 : 0) << c.name;
        EXPECT_GE(crossed.completedAt, 0) << c.name;
        EXPECT_TRUE(!door || door->open) << c.name;
        // Only a door that was closed makes a noise; an open one or an empty doorway leaves the
        // list empty.
        size_t noises = c.door && !c.openBefore ? 1 : 0;
        ASSERT_EQ(heard().size(), noises) << c.name;
        if (noises) {
            EXPECT_EQ(heard()[0].position, doorway->transform()->position()) << c.name;
            EXPECT_EQ(heard()[0].radius, 15.0f) << c.name;
        }
        EXPECT_GT(a->transform()->position().x, 0.9f) << c.name;
        // Removed at once, so the next row starts with neither an old agent at the link nor an old
        // door in the doorway.
        engine::Object::DestroyImmediate(a->gameObject());
        if (door) engine::Object::DestroyImmediate(door);
    }
}

TEST_F(DoorLinkCrossingTest, TheLinkIsCrossedAtOneMetreASecondWhateverTheAgentsSpeed) {
    // The link is widened to three metres before the level is built, so the agent finds it at this
    // length.
    link->setStartPoint({-1.5f, 0, 0});
    link->setEndPoint({1.5f, 0, 0});
    Build();
    auto* a = Agent(At("SpawnA"));
    // At this speed three metres would take half a second, or 30 frames; the 180 expected below
    // show that the crossing keeps its own pace.
    a->setSpeed(6.0f);
    ASSERT_TRUE(a->SetDestination(At("SpawnB")));
    WalkToTheLink(a);
    PlaceAtTheStart(a);
    auto data = a->currentOffMeshLinkData();
    Crossed crossed = Cross(a);
    // Three metres: 180 frames from entering to the end.
    EXPECT_NEAR(glm::distance(data.startPos, data.endPos), 3.0f, 0.05f);
    EXPECT_EQ(crossed.enteredAt, 0);
    EXPECT_NEAR(crossed.completedAt - crossed.enteredAt, 180, 3);
    EXPECT_EQ(crossed.velocityAtTheEnd, glm::vec3(0.0f));
}

TEST_F(DoorLinkCrossingTest, TheAgentsBaseOffsetStaysOutOfTheWay) {
    Build();
    auto* a = Agent(At("SpawnA"));
    a->setBaseOffset(0.5f);
    ASSERT_TRUE(a->SetDestination(At("SpawnB")));
    WalkToTheLink(a);
    auto data = a->currentOffMeshLinkData();
    // Both start outside the possible heights, so the first sample replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 600 && a->isOnOffMeshLink(); ++i) {
        crossing.Update(*a, kDt);
        // Sampled between Update and the frame, to catch the height the crossing itself has set.
        lowest = std::min(lowest, a->transform()->position().y);
        highest = std::max(highest, a->transform()->position().y);
        Frames(1);
    }
    EXPECT_FALSE(a->isOnOffMeshLink());
    // The offset has to be in the height exactly once: left out or added twice, the result would
    // be half a metre off.
    EXPECT_NEAR(lowest, std::min(data.startPos.y, data.endPos.y) + 0.5f, 0.02f);
    EXPECT_NEAR(highest, std::max(data.startPos.y, data.endPos.y) + 0.5f, 0.02f);
}

TEST_F(DoorLinkCrossingTest, ADestinationGivenOnTheLinkIsFollowedAfterIt) {
    Build();
    auto* a = Agent(At("SpawnA"));
    ASSERT_TRUE(a->SetDestination(At("SpawnB")));
    WalkToTheLink(a);
    // Given while the agent is on the link: the crossing must finish first and the new destination
    // must outlast it.
    ASSERT_TRUE(a->SetDestination(At("CorridorPoint")));
    Cross(a);
    // The path is checked before the remaining distance, which tells nothing without one; 900
    // frames allow 15 s for the way.
    for (int i = 0; i < 900 && !(a->hasPath() && a->remainingDistance() <= a->stoppingDistance()); ++i) {
        crossing.Update(*a, kDt);
        Frames(1);
    }
    EXPECT_LT(glm::distance(a->transform()->position(), At("CorridorPoint")), 0.5f);
}

}  // namespace
