// The physics world looks only at transforms that changed: every way of moving a collider must
// still reach the next query. And static colliders end up in a balanced tree.
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

using Q = QueryTriggerInteraction;

// Every move starts from the same scene and must leave the crate at world (5, 1, 0), because the
// test body fires the same two rays whatever the case did. A lambda leaves unnamed the objects it
// doesn't need.
struct MoveCase {
    const char* name;
    // Moves the crate (or what holds it) from x = 0 to x = 5.
    std::function<void(GameObject* crate, GameObject* holder, GameObject* other)> move;
    bool kinematic = false;  // a kinematic rigid body on the crate
};

// GoogleTest finds this overload by argument lookup and uses it when it prints a parameter, so a
// failure shows the case's name instead of raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsSync : public PhysicsFixture, public ::testing::WithParamInterface<MoveCase> {
  protected:
    // A ray down at x reports the crate.
    static bool CrateAt(float x) {
        // The ray starts at y = 5 and is 10 long, so it meets the crate's top at y = 1.5 after 3.5
        // m. The name is compared so that a hit on some other collider doesn't count, and && keeps
        // hit.collider from being read after a miss.
        RaycastHit hit;
        return Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, Q::Collide) &&
               hit.collider->gameObject()->name() == "Crate";
    }
};

TEST_P(PhysicsSync, NextRayAfterAFrameSeesTheMove) {
    const MoveCase& c = GetParam();
    // The crate hangs under a holder at the origin; another holder waits at x = 5.
    auto* holder = Make("Holder", {0, 1, 0});
    auto* other = Make("Other", {5, 1, 0});
    auto* crate = Box("Crate", {0, 1, 0}, {1, 1, 1})->gameObject();
    // Crate and holder share a position here, so the crate's local position is zero. The cases
    // that move the holder or change the parent rely on that zero offset to land exactly on x = 5.
    crate->transform()->SetParent(holder->transform());
    if (c.kinematic) crate->AddComponent<Rigidbody>()->setIsKinematic(true);
    // The crate has to be known to the physics world at its old place first. Otherwise the move
    // would be part of its first registration and would say nothing about tracking changes.
    engine_->RunFrames(2);
    ASSERT_TRUE(CrateAt(0));

    c.move(crate, holder, other);
    // One frame is all a move gets to reach the queries; running more here would hide a change
    // that arrives late.
    engine_->RunFrames(1);
    EXPECT_TRUE(CrateAt(5));
    // The empty old place matters as much as the new one: it catches a collider that was added at
    // x = 5 while its old entry stayed behind.
    EXPECT_FALSE(CrateAt(0));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSync,
                         ::testing::Values(MoveCase{"Position",
                                                    [](GameObject* c, GameObject*, GameObject*) {
                                                        c->transform()->setPosition({5, 1, 0});
                                                    }},
                                           MoveCase{"LocalPosition",
                                                    [](GameObject* c, GameObject*, GameObject*) {
                                                        // Local to the holder at (0, 1, 0), so y is 0 here
                                                        // to give the same world point (5, 1, 0) as the case
                                                        // above.
                                                        c->transform()->setLocalPosition({5, 0, 0});
                                                    }},
                                           MoveCase{"KinematicBody",
                                                    [](GameObject* c, GameObject*, GameObject*) {
                                                        c->transform()->setPosition({5, 1, 0});
                                                    },
                                                    true},
                                           MoveCase{"Parent",
                                                    [](GameObject*, GameObject* h, GameObject*) {
                                                        // The crate's own local values don't change in this
                                                        // case. Its collider moves only if a change to a
                                                        // parent also marks the children.
                                                        h->transform()->setPosition({5, 1, 0});
                                                    }},
                                           MoveCase{"ParentOfKinematicBody",
                                                    [](GameObject*, GameObject* h, GameObject*) {
                                                        // Same move as above, but the collider now belongs
                                                        // to a body, and that body has to follow a parent
                                                        // that moved without the body being touched.
                                                        h->transform()->setPosition({5, 1, 0});
                                                    },
                                                    true},
                                           MoveCase{"Reparent",
                                                    [](GameObject* c, GameObject*, GameObject* o) {
                                                        // The false argument keeps the crate's local
                                                        // position of zero instead of its world position, so
                                                        // it jumps to the other holder at x = 5. No position
                                                        // is set, so the change of parent alone has to count
                                                        // as a move.
                                                        c->transform()->SetParent(o->transform(), false);
                                                    }},
                                           MoveCase{"ParentRotated",
                                                    [](GameObject* c, GameObject* h, GameObject*) {
                                                        // Hung 2.5 m off the holder's axis, then swung half a
                                                        // turn about it.
                                                        h->transform()->setPosition({2.5f, 1, 0});
                                                        c->transform()->setLocalPosition({-2.5f, 0, 0});
                                                        // At this point the crate is back at 2.5 - 2.5 = 0.
                                                        // Syncing here uses up the two position changes,
                                                        // which leaves the rotation as the only change for
                                                        // the next frame to pick up.
                                                        Physics::SyncTransforms();
                                                        // Half a turn about y takes the local offset of -2.5
                                                        // to +2.5, so the crate ends at 2.5 + 2.5 = 5
                                                        // although neither position was written again.
                                                        h->transform()->setEulerAngles({0, 180, 0});
                                                    }},
                                           MoveCase{"MovedWhileDisabled",
                                                    [](GameObject* c, GameObject*, GameObject*) {
                                                        // The transform changes while the collider is off.
                                                        // Turning it on again must use the current position,
                                                        // not the one it had when it was switched off.
                                                        c->GetComponent<Collider>()->setEnabled(false);
                                                        c->transform()->setPosition({5, 1, 0});
                                                        c->GetComponent<Collider>()->setEnabled(true);
                                                    }},
                                           MoveCase{"MovedWhileInactive",
                                                    [](GameObject*, GameObject* h, GameObject*) {
                                                        // As above, but the whole holder is inactive during
                                                        // the move, so the crate's collider goes away and
                                                        // comes back through its parent's state.
                                                        h->SetActive(false);
                                                        h->transform()->setPosition({5, 1, 0});
                                                        h->SetActive(true);
                                                    }},
                                           MoveCase{"MovedThenDisabledAndEnabled",
                                                    [](GameObject* c, GameObject*, GameObject*) {
                                                        // Here the change is already waiting when the
                                                        // collider is switched off and on within the same
                                                        // frame. The toggle must not drop it or bring back
                                                        // the old place.
                                                        c->transform()->setPosition({5, 1, 0});
                                                        c->GetComponent<Collider>()->setEnabled(false);
                                                        c->GetComponent<Collider>()->setEnabled(true);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsSyncOnce : public PhysicsFixture {};

TEST_F(PhysicsSyncOnce, MoveReachesQueriesAtOnceOnlyWhenAsked) {
    auto* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    engine_->RunFrames(1);
    // No frame runs between this move and the first ray, so the ray at x = 0 still hits the
    // crate's old place.
    crate->transform()->setPosition({5, 1, 0});
    // Queries see the last synced world until a sync...
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10));
    // ...or at every query with automatic syncing.
    Physics::setAutoSyncTransforms(true);
    // Neither a frame nor an explicit sync follows, so only the automatic sync inside the query
    // can make this ray hit.
    crate->transform()->setPosition({-5, 1, 0});
    EXPECT_TRUE(Physics::Raycast({-5, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsSyncOnce, LayerChangeRefilesTheCollider) {
    auto* crate = Box("Crate", {0, 1, 0}, {1, 1, 1}, "Default");
    engine_->RunFrames(1);
    // The transform stays as it was, so a sync that looks only at moved transforms would miss
    // this. The two masked rays check that the collider left its old layer and joined the new one.
    crate->gameObject()->setLayer(L("Ground"));
    engine_->RunFrames(1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, M({"Default"})));
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, M({"Ground"})));
}

TEST_F(PhysicsSyncOnce, DestroyedTransformLeavesTheQueue) {
    // A transform freed between a change and the next sync must not be looked at.
    auto* a = Box("A", {0, 1, 0}, {1, 1, 1})->gameObject();
    auto* b = Box("B", {3, 1, 0}, {1, 1, 1})->gameObject();
    engine_->RunFrames(1);
    a->transform()->setPosition({1, 1, 0});
    b->transform()->setPosition({6, 1, 0});
    // DestroyImmediate frees the object now, while its change from two lines above still waits for
    // the sync. B is queued after it, so the ray at x = 6 also shows that the rest of the queue is
    // still handled.
    Object::DestroyImmediate(a);
    engine_->RunFrames(1);
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsSyncOnce, StaticCollidersEndInABalancedFixedTree) {
    for (int n : {500, 2000}) {
        SCOPED_TRACE(n);
        auto* root = GameObject::Create("Field");
        // The side is rounded up so that n crates fit in a square grid: 500 gives 23 and 2,000
        // gives 45. Crates are 0.5 m wide and 2 m apart, so they don't touch.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        for (int i = 0; i < n; ++i) {
            auto* b =
                Box("Crate", {static_cast<float>(i % side) * 2.0f, 0.5f, static_cast<float>(i / side) * 2.0f},
                    {0.5f, 1, 0.5f});
            b->transform()->SetParent(root->transform());
        }
        engine_->RunFrames(1);
        auto t = PhysicsWorld::Get().treeStats();
        // No crate has a rigid body, so all n must count as fixed leaves and none as dynamic.
        // Exact equality also shows that the field of the previous round is gone.
        EXPECT_EQ(t.fixedLeaves, n);
        EXPECT_EQ(t.dynamicLeaves, 0);
        // Grown one insertion at a time the tree was 57 deep for 2,000.
        EXPECT_LE(t.fixedDepth, static_cast<int>(std::log2(n)) + 6);
        RaycastHit hit;
        // The ray runs along z through the crate at (2, 0.5, 0). Its near face is at z = -0.25, so
        // from z = -5 the distance is 4.75. This checks that the balanced tree still answers
        // queries correctly.
        ASSERT_TRUE(Physics::Raycast({2, 0.5f, -5}, {0, 0, 1}, hit, 20));
        EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);
        // The crates are children of the root and go with it at once, so the next round starts
        // from an empty world.
        Object::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace engine::test
