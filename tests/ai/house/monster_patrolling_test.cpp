// Links of the patrol graph come from distance alone, height counted 2.5 times.
#include "ai/house/monster_patrolling.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

// Builds small patrol graphs out of plain child objects and checks which points are linked, which
// is closest and what is logged. `Patrol` makes the parent and its points, and the queries are
// then asked with the children as source points. Points are told apart by child order, so
// `GetChild(0)` is the first position passed in.
class MonsterPatrollingTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("House"));
    }
    // A patrol object with points at these positions, awake.
    MonsterPatrolling* Patrol(const std::vector<glm::vec3>& points, float linkDistance = 4.5f) {
        auto* go = engine::GameObject::Create("Patrol");
        // Kept inactive until the points and the link distance are in place, so the component
        // wakes with both already set.
        go->SetActive(false);
        for (auto& p : points)
            Point(go, p);
        auto* patrol = go->AddComponent<MonsterPatrolling>();
        patrol->_linkDistance = linkDistance;
        go->SetActive(true);
        return patrol;
    }
    static engine::Transform* Point(engine::GameObject* parent, glm::vec3 at) {
        auto* p = engine::GameObject::Create("Point");
        // The parent stays at the origin and the position is set after parenting, so the
        // coordinates in a test are world positions.
        p->transform()->SetParent(parent->transform(), false);
        p->transform()->setPosition(at);
        return p->transform();
    }
};

TEST_F(MonsterPatrollingTest, HeightCountsTwoAndAHalfTimes) {
    // 2 m across and 1 m up: the square root of 2² + 2.5², about 3.2016.
    EXPECT_NEAR(MonsterPatrolling::ScaledDistance({0, 0, 0}, {2, 1, 0}), 3.2016f, 1e-4f);
    struct Case {
        float linkDistance;
        bool linked;
    };
    // The scaled distance of 3.2016 sits between 3.1 and 3.21, so these two cases pin the limit
    // from both sides.
    for (auto c : {Case{3.21f, true}, Case{3.1f, false}, Case{4.5f, true}}) {
        auto* patrol = Patrol({{0, 0, 0}, {2, 1, 0}}, c.linkDistance);
        auto* a = patrol->transform()->GetChild(0);
        EXPECT_EQ(patrol->GetLinkedPoints(a).size(), c.linked ? 1u : 0u) << c.linkDistance;
        // The graph goes at once, so the next case does not run beside the one before it.
        engine::Object::DestroyImmediate(patrol->gameObject());
    }
    // A storey up (3.2 m) is never linked, even straight above.
    auto* patrol = Patrol({{0, 0, 0}, {0, 3.2f, 0}});
    // 3.2 m of height counts as 3.2 x 2.5 = 8, well over the default link distance of 4.5.
    EXPECT_TRUE(patrol->GetLinkedPoints(patrol->transform()->GetChild(0)).empty());
}

TEST_F(MonsterPatrollingTest, LinksFollowTheLiveHierarchyAndNeverTheSourceItself) {
    // The first two points share a position: a source is left out by identity, not by a distance
    // of zero, so its twin still links. The point at 9 is 6 m from its nearest neighbour, beyond
    // 4.5.
    auto* patrol = Patrol({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {9, 0, 0}});
    auto* go = patrol->gameObject();
    auto* first = go->transform()->GetChild(0);
    auto* twin = go->transform()->GetChild(1);
    auto* near = go->transform()->GetChild(2);
    EXPECT_EQ(patrol->GetLinkedPoints(first), (std::vector<engine::Transform*>{twin, near}));
    // Added after the component woke. The link query finds it, last in child order, while
    // `patrolPoints()` keeps the four points from before.
    auto* later = Point(go, {-2, 0, 0});
    EXPECT_EQ(patrol->GetLinkedPoints(first), (std::vector<engine::Transform*>{twin, near, later}));
    EXPECT_EQ(patrol->patrolPoints().size(), 4u);
    EXPECT_TRUE(patrol->GetLinkedPoints(go->transform()->GetChild(3)).empty());
    EXPECT_TRUE(patrol->GetLinkedPoints(nullptr).empty());
}

TEST_F(MonsterPatrollingTest, TheClosestPointIsTheFirstOfEquals) {
    auto* empty = Patrol({});
    EXPECT_EQ(empty->GetClosestPatrolPoint({0, 0, 0}), nullptr);
    auto* patrol = Patrol({{-1, 0, 0}, {1, 0, 0}, {0, 0.5f, 0}});
    // The empty patrol object is still alive here; the one that woke later is the instance.
    EXPECT_EQ(MonsterPatrolling::instance(), patrol);
    // (0, 0.5, 0) is 0.5 away but 1.25 scaled: the two at 1 m come first, the earlier wins.
    EXPECT_EQ(patrol->GetClosestPatrolPoint({0, 0, 0}), patrol->transform()->GetChild(0));
    // From 0.9 the second point is 0.1 away and the first 1.9, so child order plays no part.
    EXPECT_EQ(patrol->GetClosestPatrolPoint({0.9f, 0, 0}), patrol->transform()->GetChild(1));
}

TEST_F(MonsterPatrollingTest, ALinkDistanceNotAboveZeroIsLoggedOnce) {
    engine::Log::StartCapture();
    auto* patrol = Patrol({{0, 0, 0}, {1, 0, 0}}, 0.0f);
    patrol->GetLinkedPoints(patrol->transform()->GetChild(0));
    // A second query with another source point must not log again, which is why the count below is
    // exactly one.
    patrol->GetLinkedPoints(patrol->transform()->GetChild(1));
    auto lines = engine::Log::StopCapture();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) {
                                return l.text.find("_linkDistance 0 links no patrol points") !=
                                       std::string::npos;
                            }),
              1);
}

}  // namespace
