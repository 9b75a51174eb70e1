// The older AI's test house: its generated templates are current, and in "OldAITest" every
// room's patrol points lie on the navigation mesh, every vent within 1 m of it, and every door
// link has mesh at both ends and carries a path between its rooms.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>

#include "ai/house/room.h"
#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "support/engine_fixture.h"
#include "world/doors/interactable_door.h"

namespace {

// Checks the older AI's test house twice: as generated files and as a place to walk in. The first
// test runs the house generator into a temporary directory and compares its output with the
// committed templates as text. The second loads the scene, builds its navigation mesh and measures
// how close the patrol points, vents and door link ends lie to it, then asks for a path through
// each door.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(OldAiHouseGeneratorTest, TheCommittedTemplatesAreCurrent) {
    quarb_test::TempDir out;
    auto data = quarb_test::SourceData();
    // The paths are quoted so that spaces in them survive the shell, and the generator's own
    // output is discarded; only its exit code is looked at.
    std::string cmd = "\"" QUARB_HOUSE_GENERATOR "\" \"" + (data / "house" / "oldai_plan.json").string() +
                      "\" \"" + out.path().string() + "\" templates/oldai_house > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The texts are compared inside EXPECT_TRUE, so a difference prints the short message and not
    // two whole files.
    for (const char* name : {"Architecture.json", "House.json"})
        EXPECT_TRUE(Slurp(out.path() / name) == Slurp(data / "templates" / "oldai_house" / name))
            << name
            << " is out of date: run build/quarb_house_generator data/house/oldai_plan.json "
               "data/templates/oldai_house templates/oldai_house";
}

class OldAiHouseTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(OldAiHouseTest, RoomsVentsAndDoorLinksLieOnTheMesh) {
    auto scene = scenes().LoadScene("OldAITest");
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto surfaces = engine::NavMeshSurface::activeSurfaces();
    ASSERT_EQ(surfaces.size(), 1u);
    auto built = surfaces.front()->BuildNavMesh();
    ASSERT_TRUE(built.ok()) << built.error();
    // True if the mesh has a point within the radius of p. The distance is measured again from the
    // returned hit, so the limit holds in a straight line, height included.
    auto near = [](const glm::vec3& p, float radius) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(p, hit, radius) && glm::distance(hit.position, p) <= radius;
    };
    auto rooms = engine::FindObjectsOfType<Room>();
    ASSERT_EQ(rooms.size(), 6u);
    int vents = 0;
    for (auto* room : rooms) {
        // An empty list would pass the loop below without a single check.
        EXPECT_FALSE(room->patrolPositions().empty()) << room->id();
        for (auto& p : room->patrolPositions())
            EXPECT_TRUE(near(p->position(), 0.3f)) << room->id();
        for (auto& v : room->ventPositions()) {
            // Vents may lie up to 1 m from the mesh, while patrol points get 0.3 and link ends
            // 0.2.
            EXPECT_TRUE(near(v->position(), 1.0f)) << room->id() << " vent";
            ++vents;
        }
    }
    EXPECT_EQ(vents, 2);
    auto doors = engine::FindObjectsOfType<Interactable_Door>();
    ASSERT_EQ(doors.size(), 2u);
    for (auto* door : doors) {
        auto* link = door->pathfindingLink();
        ASSERT_NE(link, nullptr) << door->gameObject()->name();
        EXPECT_TRUE(near(link->startPosition(), 0.2f)) << door->gameObject()->name() << " start";
        EXPECT_TRUE(near(link->endPosition(), 0.2f)) << door->gameObject()->name() << " end";
        // A unit vector along the link moves both path ends one unit outwards. For a link from z =
        // 2 to z = 3 the path runs from 1 to 4, so it starts and ends beyond the link and has to
        // get from one side of the door to the other.
        const glm::vec3 along = glm::normalize(link->endPosition() - link->startPosition());
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(link->startPosition() - along, link->endPosition() + along, path);
        EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete) << door->gameObject()->name();
    }
}

}  // namespace
