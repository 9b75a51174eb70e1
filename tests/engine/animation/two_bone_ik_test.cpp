// The two-bone limb solver: reachable targets are met with the bones' lengths kept and the knee
// toward the hint; targets out of reach get the straight limb pointing at them.
#include "engine/animation/two_bone_ik.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

using engine::TwoBoneIK;

TEST(TwoBoneIKTest, TheEndReachesWhatItCanWithTheKneeTowardTheHint) {
    const glm::vec3 a(0, 1, 0), b(0, 0.5f, 0), c(0, 0, 0);
    const glm::vec3 hint(0, 0.5f, 1);  // the knee bends forward (+z)
    struct Case {
        const char* name;
        glm::vec3 target;
        bool reachable;
    };
    const Case cases[] = {
        {"just below", {0, 0.2f, 0.1f}, true},
        {"to the side", {0.4f, 0.6f, 0.2f}, true},
        {"straight down, in reach", {0, 0.05f, 0}, true},
        {"too far", {0, -1.0f, 0.5f}, false},
    };
    for (const auto& k : cases) {
        glm::vec3 nb, nc;
        TwoBoneIK::SolvePositions(a, b, c, k.target, hint, nb, nc);
        EXPECT_NEAR(glm::distance(a, nb), 0.5f, 1e-4f) << k.name;
        EXPECT_NEAR(glm::distance(nb, nc), 0.5f, 1e-4f) << k.name;
        if (k.reachable) {
            EXPECT_LT(glm::distance(nc, k.target), 1e-3f) << k.name;
            EXPECT_GT(nb.z, 0.0f) << k.name << ": the knee toward the hint";
        } else {
            const glm::vec3 dir = glm::normalize(k.target - a);
            EXPECT_LT(glm::distance(nc, a + 1.0f * dir), 1e-3f) << k.name;
        }
    }
    // A target at the root leaves the chain alone.
    glm::vec3 nb, nc;
    TwoBoneIK::SolvePositions(a, b, c, a, hint, nb, nc);
    EXPECT_EQ(nb, b);
    EXPECT_EQ(nc, c);
}

class TwoBoneIKChainTest : public quarb_test::EngineTest {};

TEST_F(TwoBoneIKChainTest, TheBonesAreRotatedSoTheEndMeetsTheTarget) {
    scenes().CreateScene("Test");
    auto* hip = engine::GameObject::Create("Hip")->transform();
    hip->setPosition({0, 1, 0});
    auto* knee = engine::GameObject::Create("Knee")->transform();
    knee->SetParent(hip, false);
    knee->setLocalPosition({0, -0.5f, 0});
    auto* foot = engine::GameObject::Create("Foot")->transform();
    foot->SetParent(knee, false);
    foot->setLocalPosition({0, -0.5f, 0});
    const glm::vec3 target(0.3f, 0.3f, 0.2f);
    TwoBoneIK::Solve(hip, knee, foot, target, {0, 0.5f, 1});
    EXPECT_LT(glm::distance(foot->position(), target), 1e-3f);
    EXPECT_NEAR(glm::distance(hip->position(), knee->position()), 0.5f, 1e-4f);
}

}  // namespace
