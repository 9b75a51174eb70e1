/*
 * Checks the coloured lines made for the mesh, its link and the agents' paths, in the level
 * NavFixture loads. Nothing is drawn before Build(), and switching the link changes its colour
 * without a rebuild.
 */
#include "engine/nav/nav_debug_draw.h"

#include <algorithm>

#include "nav_fixture.h"

namespace engine::test {
namespace {

class NavDebugDrawTest : public NavFixture {};

TEST_F(NavDebugDrawTest, MeshLinksAndPaths) {
    std::vector<DebugLine> lines;
    NavDebugDraw::AppendNavMesh(lines);
    EXPECT_TRUE(lines.empty());
    Build();
    NavDebugDraw::AppendNavMesh(lines);
    EXPECT_GT(lines.size(), 10u);
    // Captures the vector by reference, so it counts whatever the latest refill left there.
    auto count = [&](const glm::vec4& c) {
        return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.colour == c; });
    };
    EXPECT_EQ(count(NavDebugDraw::kLinkOn), 1);
    link_->setActivated(false);
    lines.clear();
    NavDebugDraw::AppendNavMesh(lines);
    EXPECT_EQ(count(NavDebugDraw::kLinkOff), 1);

    auto* go = GameObject::Create("Agent");
    go->transform()->setPosition(At("SpawnB"));
    auto* a = go->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(a->SetDestination(At("CorridorPoint")));
    lines.clear();
    NavDebugDraw::AppendAgentPaths(lines);
    // A path of n corners is drawn as n - 1 segments.
    EXPECT_EQ(lines.size() + 1, a->path().corners().size());
}

}  // namespace
}  // namespace engine::test
