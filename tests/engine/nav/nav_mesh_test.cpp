// Building the test level's mesh, sampling it and finding paths through the door link.
#include <algorithm>

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "nav_fixture.h"

namespace engine::test {
namespace {

class NavMeshTest : public NavFixture {};

// True if a corner lies closer than `tol` to q. The slack is needed because corners lie on the
// built mesh, not exactly on the link ends set in the level.
bool HasCornerNear(const NavMeshPath& p, const glm::vec3& q, float tol = 0.35f) {
    return std::any_of(p.corners().begin(), p.corners().end(),
                       [&](const glm::vec3& c) { return glm::distance(c, q) < tol; });
}

TEST_F(NavMeshTest, BuildsWithTheDoorLink) {
    EXPECT_FALSE(surface_->hasData());
    Build();
    EXPECT_TRUE(surface_->hasData());
    EXPECT_GT(surface_->polygonCount(), 4);
    EXPECT_EQ(surface_->offMeshLinkCount(), 1);
    // Compared as a whole list, so a surface registered twice would fail as well.
    EXPECT_EQ(NavMeshSurface::activeSurfaces(), std::vector<NavMeshSurface*>{surface_});
}

TEST_F(NavMeshTest, PathAcrossTheDoorwayUsesTheLink) {
    Build();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(At("SpawnA"), At("SpawnB"), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // Link start and end are corners, in order.
    auto& c = path.corners();
    auto s = std::find_if(c.begin(), c.end(),
                          [](auto& p) { return glm::distance(p, glm::vec3(-1, 0, 0)) < 0.35f; });
    auto e = std::find_if(c.begin(), c.end(),
                          [](auto& p) { return glm::distance(p, glm::vec3(1, 0, 0)) < 0.35f; });
    // Both must be found before the iterators are subtracted.
    ASSERT_NE(s, c.end());
    ASSERT_NE(e, c.end());
    // Exactly 1 means that the end follows the start directly, with no corner inside the doorway.
    // A link walked backwards would give a negative number.
    EXPECT_EQ(e - s, 1);
    EXPECT_NEAR(glm::distance(c.front(), At("SpawnA")), 0.0f, 0.1f);
    EXPECT_NEAR(glm::distance(c.back(), At("SpawnB")), 0.0f, 0.1f);
    // No path can be shorter than the straight line; the 0.01 is for rounding.
    EXPECT_GT(path.length(), glm::distance(At("SpawnA"), At("SpawnB")) - 0.01f);
}

TEST_F(NavMeshTest, SwitchedOffLinkCutsThePathAlsoAfterRebuild) {
    Build();
    struct Step {
        const char* what;
        bool linkOn;
        bool rebuild;
        NavMeshPathStatus expected;
    };
    // The steps build on each other: each starts with the link and mesh the one before left. Rows
    // without a rebuild show that the switch acts on the existing mesh, rows with one that Build()
    // respects it. The last row keeps the link activated and disables its component, which nothing
    // turns on again, so it has to stay last.
    const Step steps[] = {
        {"on", true, false, NavMeshPathStatus::PathComplete},
        {"off", false, false, NavMeshPathStatus::PathPartial},
        {"off, rebuilt", false, true, NavMeshPathStatus::PathPartial},
        {"on again", true, false, NavMeshPathStatus::PathComplete},
        {"on, rebuilt", true, true, NavMeshPathStatus::PathComplete},
        {"component disabled", true, false, NavMeshPathStatus::PathPartial},
    };
    for (const auto& st : steps) {
        link_->setActivated(st.linkOn);
        if (std::string(st.what) == "component disabled") link_->setEnabled(false);
        if (st.rebuild) Build();
        NavMeshPath path;
        // The return value is true for a partial path too, so the status is what tells the steps
        // apart.
        NavMesh::CalculatePath(At("SpawnA"), At("SpawnB"), path);
        EXPECT_EQ(path.status(), st.expected) << st.what;
        if (st.expected == NavMeshPathStatus::PathPartial) {
            // The partial path ends on the near side of the doorway.
            ASSERT_FALSE(path.corners().empty()) << st.what;
            EXPECT_LT(path.corners().back().x, 0.0f) << st.what;
            EXPECT_FALSE(HasCornerNear(path, {1, 0, 0})) << st.what;
        }
    }
}

TEST_F(NavMeshTest, StairsReachTheUpperFloor) {
    Build();
    NavMeshPath path;
    // The same path object is used for both queries; the second replaces what the first left.
    ASSERT_TRUE(NavMesh::CalculatePath(At("SpawnB"), At("UpperPoint"), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners().back().y, 3.0f, 0.1f);
    // From the far room the way up goes through the door.
    ASSERT_TRUE(NavMesh::CalculatePath(At("SpawnA"), At("UpperPoint"), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(HasCornerNear(path, {-1, 0, 0}));
}

TEST_F(NavMeshTest, PathFromOffTheMeshIsInvalid) {
    Build();
    NavMeshPath path;
    // Fifty metres up there is no mesh near the start, so there is not even a partial path.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 50, 0}, At("SpawnB"), path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
}

TEST_F(NavMeshTest, SamplePositionRespectsTheRadius) {
    Build();
    struct Case {
        const char* name;
        glm::vec3 source;
        float radius;
        bool hit;
        float expectY;
    };
    // The first point is 0.8 m above the floor, within a radius of 1.0 but not of 0.7. The
    // doorway's middle has no mesh of its own: the nearest edge is more than 0.5 m and at most 0.8
    // m away. The upper floor lies at y = 3, half a metre below its sample point.
    const Case cases[] = {
        {"AboveFloorInRange", {-5, 0.8f, 1}, 1.0f, true, 0.0f},
        {"AboveFloorOutOfRange", {-5, 0.8f, 1}, 0.7f, false, 0},
        {"InDoorwayNear", {0, 0, 0}, 0.8f, true, 0.0f},
        {"InDoorwayTooFar", {0, 0, 0}, 0.5f, false, 0},
        {"UpperFloor", {3, 3.5f, 17}, 1.0f, true, 3.0f},
        {"OutsideTheHouse", {30, 0, 0}, 5.0f, false, 0},
        // The box around the sphere reaches the corner of the mesh; the sphere does not.
        {"CornerOutsideSphere", {-10.4f, 0.0f, -4.4f}, 0.95f, false, 0},
    };
    for (const auto& c : cases) {
        NavMeshHit hit;
        bool found = NavMesh::SamplePosition(c.source, hit, c.radius);
        EXPECT_EQ(found, c.hit) << c.name;
        // The result and the flag in the hit have to agree, as callers may look at either.
        EXPECT_EQ(hit.hit, c.hit) << c.name;
        if (!found) {
            // A failed sample leaves the source, never a non-finite point.
            EXPECT_EQ(hit.position, c.source) << c.name;
            continue;
        }
        EXPECT_NEAR(hit.position.y, c.expectY, 0.1f) << c.name;
        EXPECT_LE(hit.distance, c.radius) << c.name;
        // The distance is the straight one in three dimensions, height included.
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.source), 1e-3f) << c.name;
    }
}

TEST_F(NavMeshTest, ATargetAboveTheFloorIsReachedOnlyWithinHalfAMetre) {
    Build();
    struct Case {
        float height;
        NavMeshPathStatus expected;
    };
    // Both heights end at the same floor point, so the height alone decides the status: 0.4 m
    // counts as reached, 1.9 m does not.
    for (auto c : {Case{0.4f, NavMeshPathStatus::PathComplete}, Case{1.9f, NavMeshPathStatus::PathPartial}}) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(At("SpawnA"), At("SpawnB") + glm::vec3(0, c.height, 0), path));
        EXPECT_EQ(path.status(), c.expected) << c.height;
        // Either way the path ends on the floor under the target.
        EXPECT_LT(glm::distance(path.corners().back(), At("SpawnB")), 0.1f) << c.height;
    }
}

TEST_F(NavMeshTest, ARebuildLeavesOutWhatIsAboutToBeDestroyed) {
    // A crate with its own link, both under one layout object, as the level's layouts are.
    auto* layout = GameObject::Create("Layout");
    auto* crate = GameObject::Create("Crate");
    crate->transform()->SetParent(layout->transform(), false);
    crate->transform()->setPosition({-5, 0.5f, -2});
    crate->setLayer(Layers::NameToLayer("Ground"));
    // One metre high around y = 0.5, so the crate's top is at y = 1.
    crate->AddComponent<BoxCollider>()->setSize({2, 1, 2});
    auto* ramp = GameObject::Create("CrateLink");
    ramp->transform()->SetParent(layout->transform(), false);
    ramp->transform()->setPosition({-5, 0, 0});
    auto* link = ramp->AddComponent<OffMeshLink>();
    link->setStartPoint({0, 0, 0});
    // Relative to the link's object: from the floor at (-5, 0, 0) up to (-5, 1, -2), the middle of
    // the crate's top.
    link->setEndPoint({0, 1, -2});
    auto onCrate = [] {
        NavMeshHit hit;
        // The top is 0.05 m below the sample point and the floor 1.05 m, so a radius of 0.2 can
        // find the crate but never the floor.
        return NavMesh::SamplePosition({-5, 1.05f, -2}, hit, 0.2f);
    };
    Build();
    EXPECT_TRUE(onCrate());
    // The door's link and the crate's.
    EXPECT_EQ(surface_->offMeshLinkCount(), 2);
    // Destroyed and rebuilt in one frame, before the destroy is carried out.
    Object::Destroy(layout);
    Build();
    EXPECT_FALSE(onCrate());
    EXPECT_EQ(surface_->offMeshLinkCount(), 1);
}

TEST_F(NavMeshTest, RecastsOwnMessagesReachTheLog) {
    // Seventy floors stacked in one column: more layers than Recast can connect.
    auto* tower = GameObject::Create("Tower");
    tower->transform()->setPosition({100, 0, 0});
    for (int i = 0; i < 70; ++i) {
        auto* slab = GameObject::Create("Slab");
        slab->transform()->SetParent(tower->transform(), false);
        // Slabs of 0.1 m every 2 m leave 1.9 m of headroom, so each top counts as a layer of its
        // own.
        slab->transform()->setLocalPosition({0, i * 2.0f, 0});
        slab->setLayer(Layers::NameToLayer("Ground"));
        slab->AddComponent<BoxCollider>()->setSize({2, 0.1f, 2});
    }
    auto* surface = tower->AddComponent<NavMeshSurface>();
    // Keeps the house out of this build; the slabs are the tower's children.
    surface->setChildrenOnly(true);
    Log::StartCapture();
    auto built = surface->BuildNavMesh();
    // Capture ends before the first ASSERT, which could otherwise leave the test with capturing
    // still on.
    auto lines = Log::StopCapture();
    // Too many layers is a warning, not a failure: the build still succeeds. The log line names
    // the surface, so that it can be told from others.
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Log::Line& l) {
        return l.level == LogLevel::Warning &&
               l.text.find(
                   "NavMeshSurface \"Tower\": Recast: rcBuildCompactHeightfield: Heightfield has too "
                   "many layers") != std::string::npos;
    }));
}

TEST_F(NavMeshTest, APathWithMoreCornersThanItHoldsIsPartial) {
    // 300 stepping stones joined by links: each link adds two corners, over the 512 a path holds.
    auto* stones = GameObject::Create("Stones");
    stones->transform()->setPosition({0, 0, 100});
    constexpr int kStones = 300;
    constexpr float kStep = 2.0f;
    for (int i = 0; i < kStones; ++i) {
        auto* stone = GameObject::Create("Stone");
        stone->transform()->SetParent(stones->transform(), false);
        // The centre is half a metre down, which puts the top at the parent's height. Stones 1.5 m
        // wide every 2 m leave gaps of 0.5 m that the links have to bridge.
        stone->transform()->setLocalPosition({i * kStep, -0.5f, 0});
        stone->setLayer(Layers::NameToLayer("Ground"));
        stone->AddComponent<BoxCollider>()->setSize({1.5f, 1, 1.5f});
        // The last stone has no neighbour, so there are 299 links. Two corners each make 598, plus
        // the path's two ends.
        if (i + 1 == kStones) continue;
        auto* link = stone->AddComponent<OffMeshLink>();
        link->setStartPoint({0.3f, 0.5f, 0});
        // Still in this stone's space: 1.7 is 0.3 m before the next stone's centre and well inside
        // its near edge at 1.25.
        link->setEndPoint({kStep - 0.3f, 0.5f, 0});
    }
    auto* surface = stones->AddComponent<NavMeshSurface>();
    surface->setChildrenOnly(true);
    // The mesh is drawn in from each edge by the agent's radius, and small regions are dropped.
    // Both are lowered so that stones this small stay walkable around their link points.
    surface->settings().agentRadius = 0.1f;
    surface->settings().minRegionArea = 0.1f;
    auto built = surface->BuildNavMesh();
    ASSERT_TRUE(built.ok()) << built.error();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 100}, {(kStones - 1) * kStep, 0, 100}, path));
    // The path is cut at its capacity and keeps its first part, instead of being rejected.
    EXPECT_EQ(path.corners().size(), 512u);
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshTest, QueriesBeforeAnyBuildFindNothing) {
    NavMeshHit hit;
    // The level is loaded but has no mesh yet; both queries must answer with false.
    EXPECT_FALSE(NavMesh::SamplePosition(At("SpawnA"), hit, 2.0f));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(At("SpawnA"), At("SpawnB"), path));
}

TEST_F(NavMeshTest, DisabledSurfaceIsNotQueried) {
    Build();
    surface_->setEnabled(false);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(At("SpawnA"), hit, 1.0f));
    // Disabling hides the mesh without discarding it, so it answers again with no new build.
    surface_->setEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition(At("SpawnA"), hit, 1.0f));
}

TEST_F(NavMeshTest, SeveralSurfacesBuildInRegistrationOrder) {
    // A platform far from the house with a surface of its own over its children only.
    auto* root = GameObject::Create("Annex");
    root->transform()->setPosition({50, 0, 0});
    auto* floor = GameObject::Create("AnnexFloor");
    floor->transform()->SetParent(root->transform(), false);
    floor->transform()->setLocalPosition({0, -0.5f, 0});
    floor->setLayer(Layers::NameToLayer("Ground"));
    floor->AddComponent<BoxCollider>()->setSize({6, 1, 6});
    auto* annex = root->AddComponent<NavMeshSurface>();
    annex->setChildrenOnly(true);
    // The level's surface registered when the scene loaded, so it comes first. The extra
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(NavMeshSurface::activeSurfaces(), (std::vector<NavMeshSurface*>{surface_, annex}));
    NavMesh::BuildAll();
    EXPECT_TRUE(surface_->hasData());
    ASSERT_TRUE(annex->hasData());
    EXPECT_EQ(annex->offMeshLinkCount(), 0);
    // The floor is 6 m wide; bounds that took in the house, some 50 m away, would be far wider.
    EXPECT_LT(annex->dataBounds().size().x, 7.0f);
    NavMeshHit hit;
    // The point is on the second surface's mesh, so a query must not stop at the first surface.
    EXPECT_TRUE(NavMesh::SamplePosition({50, 0.5f, 1}, hit, 1.0f));
    NavMeshPath path;
    // Fails only if the call succeeds with a complete path: no link joins the two meshes, so a
    // partial or invalid answer is fine.
    EXPECT_FALSE(NavMesh::CalculatePath(At("SpawnA"), {50, 0, 1}, path) &&
                 path.status() == NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, BadSettingsFailWithoutLosingTheMesh) {
    Build();
    // A cell size of zero cannot divide the level into cells. The build has to fail before it
    // gives up the old mesh, and its error has to name the surface's object.
    surface_->settings().cellSize = 0.0f;
    auto s = surface_->BuildNavMesh();
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find("Navigation"), std::string::npos);
    EXPECT_TRUE(surface_->hasData());
}

}  // namespace
}  // namespace engine::test
