// The house is walkable as planned: every connection of the plan joins its two rooms on the
// navigation mesh built from the house's own geometry, with every door's link on.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"
#include "support/engine_fixture.h"

namespace {

// Builds the navigation mesh from the loaded house and asks it whether the rooms of the plan can
// be reached from one another. The first test turns on the door links, builds the mesh, works out
// a centre for each room from the plan, snaps both ends of a connection to the mesh and requires a
// complete path between them. The second builds the mesh again and checks the ground under the
// start position.
struct RoomBox {
    glm::vec3 centre;
};

class HouseTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(HouseTest, EveryConnectionJoinsItsRoomsOnTheNavigationMesh) {
    auto plan = engine::ReadJsonFile(quarb_test::SourceData() / "house" / "plan.json");
    ASSERT_TRUE(plan.ok()) << plan.error();
    auto house = scenes().LoadScene("FarmHouse");
    ASSERT_TRUE(house.ok()) << house.error();
    // Doors only let creatures through on their links: open them all.
    for (auto* root : (*house)->GetRootGameObjects())
        for (auto* link : root->GetComponentsInChildren<engine::OffMeshLink>(true))
            link->setActivated(true);
    // Only the first surface is built, so there has to be exactly one for the mesh to cover the
    // house.
    auto surfaces = engine::NavMeshSurface::activeSurfaces();
    ASSERT_EQ(surfaces.size(), 1u);
    auto built = surfaces.front()->BuildNavMesh();
    ASSERT_TRUE(built.ok()) << built.error();

    std::map<int, double> surface;
    for (auto& f : (*plan)["floors"])
        surface[f["index"].get<int>()] = f["surface"].get<double>();
    std::map<std::string, glm::vec3> centres;
    for (auto& r : (*plan)["rooms"]) {
        auto x = r["x"], z = r["z"];
        // A room with its own "bottom" uses that height; the others stand on the surface of their
        // floor.
        float y = static_cast<float>(r.value("bottom", surface[r["floor"].get<int>()]));
        // The centre is the midpoint of each range: x from -2 to 4 gives 1.
        centres[r["id"]] = {(x[0].get<float>() + x[1].get<float>()) / 2, y,
                            (z[0].get<float>() + z[1].get<float>()) / 2};
    }
    // The secret passage's walkable floor is its upper landing and its foot, not its middle.
    centres["1_SecretPassage"] = {-11.25f, 0.0f, 11.2f};

    // Samples from 0.1 above the centre within a radius of 2.5, wide enough to step around
    // furniture but also to reach other heights. The hit therefore counts only if it lies less
    // than 0.5 above or below the room's floor: for a floor at 3.0, a hit at 2.6 passes and one at
    // 2.4 does not.
    auto onMesh = [&](const std::string& room, glm::vec3& out) {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(centres.at(room) + glm::vec3(0, 0.1f, 0), hit, 2.5f))
            return false;
        out = hit.position;
        return std::abs(hit.position.y - centres.at(room).y) < 0.5f;
    };
    int checked = 0;
    for (auto& c : (*plan)["connections"]) {
        std::string a = c["rooms"][0], b = c["rooms"][1];
        glm::vec3 pa, pb;
        ASSERT_TRUE(onMesh(a, pa)) << a << " has no walkable floor near its centre";
        ASSERT_TRUE(onMesh(b, pb)) << b << " has no walkable floor near its centre";
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(pa, pb, path);
        // A partial path, which ends short of the target, is a failure too.
        EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete)
            << c["id"].get<std::string>() << ": " << a << " to " << b;
        ++checked;
    }
    EXPECT_EQ(checked, 28);
}

TEST_F(HouseTest, TheStartPoseStandsOnTheFoyerFloor) {
    auto house = scenes().LoadScene("FarmHouse");
    ASSERT_TRUE(house.ok()) << house.error();
    ASSERT_TRUE(engine::NavMeshSurface::activeSurfaces().front()->BuildNavMesh().ok());
    engine::NavMeshHit hit;
    // The small radius keeps the hit close to the start position, so ground elsewhere in the foyer
    // cannot satisfy the check.
    ASSERT_TRUE(engine::NavMesh::SamplePosition({0.0f, 0.1f, -5.4f}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f);
}

}  // namespace
