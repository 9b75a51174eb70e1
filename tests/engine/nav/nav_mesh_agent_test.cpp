// An agent walking the test level: stopping at the door link, crossing under game control,
// arriving, and surviving rebuilds.
#include "engine/math/vec.h"
#include "nav_fixture.h"

namespace engine::test {
namespace {

// Nothing moves unless a test runs frames, so waits are counted in frames and have a limit.
class NavMeshAgentTest : public NavFixture {
  protected:
    // The position is set before the component is added, so the agent starts out there. It may be
    // called before Build(), which leaves the agent waiting for a mesh. The stopping distance of
    // 0.3 is what the arrival checks compare with.
    NavMeshAgent* Agent(const glm::vec3& at) {
        auto* go = GameObject::Create("Agent");
        go->transform()->setPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->setRadius(0.3f);
        a->setSpeed(3.0f);
        a->setAcceleration(12.0f);
        a->setStoppingDistance(0.3f);
        return a;
    }
    // Runs frames until `done` holds or `limit` frames pass; true when it held.
    template <class F>
    bool RunUntil(F done, int limit = 1200) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine_->RunFrame();
        }
        // The last frame of the loop still needs its check.
        return done();
    }
    // What a creature's brain does on a link: move to the end at 1 m/s, then complete it.
    void CrossLink(NavMeshAgent* a) {
        // A copy, so the end point stays fixed during the walk even if the agent's state changes.
        auto data = a->currentOffMeshLinkData();
        ASSERT_TRUE(data.valid);
        Transform* t = a->transform();
        // The condition itself does the moving, one step of 1/60 m per call. The door link is
        // about 2 m long, so it takes some 120 frames, well below the limit of 1200.
        ASSERT_TRUE(RunUntil([&] {
            glm::vec3 p = Vec::MoveTowards(t->position(), data.endPos, 1.0f / 60.0f);
            t->setPosition(p);
            return glm::distance(p, data.endPos) < 0.01f;
        }));
        // The crossing was made by writing positions, so the agent's own velocity is cleared
        // before it takes over again.
        a->setVelocity(glm::vec3(0.0f));
        a->CompleteOffMeshLink();
    }
};

TEST_F(NavMeshAgentTest, WalksThroughTheDoorUnderGameControl) {
    Build();
    auto* a = Agent(At("SpawnA"));
    ASSERT_TRUE(a->SetDestination(At("SpawnB")));
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(a->remainingDistance(), 10.0f);

    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }));
    auto data = a->currentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_TRUE(data.activated);
    EXPECT_EQ(data.offMeshLink.get(), link_);
    EXPECT_LT(glm::distance(data.startPos, glm::vec3(-1, 0, 0)), 0.1f);
    EXPECT_LT(glm::distance(data.endPos, glm::vec3(1, 0, 0)), 0.1f);
    // The agent stopped at the start and does not move on by itself.
    EXPECT_LT(glm::distance(Vec::Scale(a->transform()->position(), {1, 0, 1}), glm::vec3(-1, 0, 0)), 0.2f);
    EXPECT_EQ(a->desiredVelocity(), glm::vec3(0.0f));
    glm::vec3 held = a->transform()->position();
    // Thirty frames without any game control. The comparison after them is exact, since a waiting
    // agent must not drift at all.
    engine_->RunFrames(30);
    EXPECT_EQ(a->transform()->position(), held);
    EXPECT_TRUE(a->isOnOffMeshLink());
    // The rest of the path behind the door still counts; otherwise a check for arrival would
    // already pass in the doorway.
    EXPECT_GT(a->remainingDistance(), 5.0f);

    CrossLink(a);
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_GT(a->transform()->position().x, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return a->remainingDistance() <= a->stoppingDistance(); }));
    // Arrival is reported as soon as the stopping distance is reached; these frames let the agent
    // brake before its place and speed are checked.
    engine_->RunFrames(60);
    EXPECT_LE(glm::distance(a->transform()->position(), At("SpawnB")), a->stoppingDistance() + 0.05f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

// An order given while the agent stands on the link is accepted but must not pull it off. It takes
// effect once CrossLink completes the link, and the third case also replaces the mesh in between.
TEST_F(NavMeshAgentTest, ADestinationGivenOnALinkIsFollowedAfterIt) {
    struct Case {
        const char* name;
        bool rebuildOnTheLink;
        bool byPath;
    };
    for (auto c : {Case{"destination", false, false}, Case{"path", false, true},
                   Case{"destination, mesh rebuilt on the link", true, false}}) {
        Build();
        auto* a = Agent(At("SpawnA"));
        ASSERT_TRUE(a->SetDestination(At("SpawnB")));
        ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); })) << c.name;
        if (c.byPath) {
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(a->transform()->position(), At("CorridorPoint"), path));
            EXPECT_TRUE(a->SetPath(path)) << c.name;
        } else {
            EXPECT_TRUE(a->SetDestination(At("CorridorPoint"))) << c.name;
        }
        if (c.rebuildOnTheLink) Build();
        CrossLink(a);
        // hasPath() has to be asked first: without a path the remaining distance is 0, and the
        // wait would end at once.
        ASSERT_TRUE(RunUntil([&] { return a->hasPath() && a->remainingDistance() <= a->stoppingDistance(); }))
            << c.name;
        EXPECT_LT(glm::distance(a->transform()->position(), At("CorridorPoint")),
                  a->stoppingDistance() + 0.1f)
            << c.name;
        // Removed at once, so the next case does not run with two agents in the level.
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(NavMeshAgentTest, LinkDataFollowsTheDirectionOfTravel) {
    Build();
    auto* a = Agent(At("SpawnB"));
    ASSERT_TRUE(a->SetDestination(At("SpawnA")));
    ASSERT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }));
    auto data = a->currentOffMeshLinkData();
    // The reverse of the walk from SpawnA: the start is now at x = 1 and the end at x = -1.
    EXPECT_LT(glm::distance(data.startPos, glm::vec3(1, 0, 0)), 0.1f);
    EXPECT_LT(glm::distance(data.endPos, glm::vec3(-1, 0, 0)), 0.1f);
}

TEST_F(NavMeshAgentTest, SwitchedOffLinkStopsTheWay) {
    Build();
    link_->setActivated(false);
    auto* a = Agent(At("SpawnA"));
    // The order succeeds although the way is cut; the status tells that the path stops short.
    ASSERT_TRUE(a->SetDestination(At("SpawnB")));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    engine_->RunFrames(400);
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_LT(a->transform()->position().x, 0.0f);
    // Switching it on again lets the agent plan through.
    link_->setActivated(true);
    // One frame is enough for the agent to plan again, with no new SetDestination.
    engine_->RunFrame();
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(RunUntil([&] { return a->isOnOffMeshLink(); }));
}

TEST_F(NavMeshAgentTest, WaitsForTheFirstBuildWithoutErrors) {
    // Started before the agent exists, so that warnings from its creation are caught too.
    Log::StartCapture();
    auto* a = Agent(At("SpawnB"));
    // Refused for lack of a mesh, yet remembered: after Build() a single frame gives the agent its
    // path.
    EXPECT_FALSE(a->SetDestination(At("CorridorPoint")));
    engine_->RunFrames(10);
    EXPECT_FALSE(a->isOnNavMesh());
    Build();
    engine_->RunFrame();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasPath());
    ASSERT_TRUE(RunUntil([&] { return a->hasPath() && a->remainingDistance() <= a->stoppingDistance(); }));
    // Levels rise with severity, so this allows nothing from Warning upwards.
    for (auto& line : Log::StopCapture())
        EXPECT_LT(static_cast<int>(line.level), static_cast<int>(LogLevel::Warning)) << line.text;
}

TEST_F(NavMeshAgentTest, RebuildWhileWalkingReplans) {
    Build();
    auto* a = Agent(At("SpawnB"));
    ASSERT_TRUE(a->SetDestination(At("UpperPoint")));
    // Gets the agent well on its way, so the rebuild meets it in motion.
    engine_->RunFrames(40);
    glm::vec3 before = a->transform()->position();
    Build();
    engine_->RunFrame();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasPath());
    // At 3 m/s a frame of 1/60 s covers 0.05 m, so 0.2 m leaves room for the step but not for a
    // jump.
    EXPECT_LT(glm::distance(a->transform()->position(), before), 0.2f);
    ASSERT_TRUE(RunUntil([&] { return a->remainingDistance() <= a->stoppingDistance(); }));
    EXPECT_NEAR(a->transform()->position().y, 3.0f, 0.15f);
}

TEST_F(NavMeshAgentTest, WarpSnapsToTheMesh) {
    Build();
    auto* a = Agent(At("SpawnA"));
    ASSERT_TRUE(a->SetDestination(At("SpawnB")));
    // The target hangs 2.5 m above the floor: the agent lands at y = 0, keeps its x, and drops the
    // path it had.
    EXPECT_TRUE(a->Warp({5, 2.5f, -1}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.1f);
    EXPECT_NEAR(a->transform()->position().x, 5.0f, 0.01f);
    EXPECT_FALSE(a->Warp({40, 0, 40}));
}

TEST_F(NavMeshAgentTest, DirectPositionWritesStayOnTheMesh) {
    Build();
    auto* a = Agent(At("SpawnA"));
    engine_->RunFrame();
    // Written toward a wall: the agent stops at the mesh's edge.
    a->transform()->setPosition({-12, 0, 0});
    engine_->RunFrame();
    EXPECT_GT(a->transform()->position().x, -10.0f);
    // A point on the mesh is kept as written, even though it is a jump of several metres.
    a->transform()->setPosition({-5, 0, 1});
    engine_->RunFrame();
    EXPECT_NEAR(a->transform()->position().x, -5.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, PathHandOverAndReset) {
    Build();
    auto* a = Agent(At("SpawnB"));
    // Lets the agent take its place on the mesh first, so the path is calculated from where
    // SetPath will find it.
    engine_->RunFrame();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(a->transform()->position(), At("CorridorPoint"), path));
    ASSERT_TRUE(a->SetPath(path));
    EXPECT_EQ(a->path().corners().back(), path.corners().back());
    EXPECT_NEAR(a->remainingDistance(), path.length(), 0.05f);
    engine_->RunFrames(10);
    EXPECT_GT(glm::length(a->desiredVelocity()), 0.5f);
    // The path, distance and desired velocity are gone at once, without a frame in between.
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_EQ(a->desiredVelocity(), glm::vec3(0.0f));
    // A stopped agent still takes a destination; it just does not walk there.
    a->setIsStopped(true);
    EXPECT_TRUE(a->SetDestination(At("CorridorPoint")));
    glm::vec3 held = a->transform()->position();
    engine_->RunFrames(20);
    EXPECT_LT(glm::distance(a->transform()->position(), held), 0.01f);
}

TEST_F(NavMeshAgentTest, InactiveAgentIsHarmless) {
    Build();
    auto* a = Agent(At("SpawnA"));
    a->gameObject()->SetActive(false);
    // Orders are refused and the calls without a result do nothing. The exact comparison at the
    // end shows that neither Move nor the frames shifted the agent.
    EXPECT_FALSE(a->SetDestination(At("SpawnB")));
    EXPECT_FALSE(a->Warp(At("SpawnB")));
    a->ResetPath();
    a->CompleteOffMeshLink();
    a->Move({1, 0, 0});
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_FALSE(a->currentOffMeshLinkData().valid);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    engine_->RunFrames(5);
    EXPECT_EQ(a->transform()->position(), At("SpawnA"));
}

}  // namespace
}  // namespace engine::test
