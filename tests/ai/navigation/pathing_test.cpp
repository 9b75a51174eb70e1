// The navigation upkeep: rebuilds on the designer event, the door list and the door lookup.
#include "ai/navigation/pathing.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "support/door_level_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

// A global, because the listener is a plain function with no fixture to reach. It outlives each
// test, so SetUp sets it back to 0.
int g_recalculated = 0;
void Recalculated() {
    ++g_recalculated;
}

// Counts how often the recalculated event is raised. The listener is added after the base SetUp
// and before the test body, so the count starts with the test's own first rebuild.
class PathingTest : public quarb_test::DoorLevelTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        DoorLevelTest::SetUp();
        g_recalculated = 0;
        Pathing::pathingRecalculatedEvent().AddListener(&Recalculated);
    }
};

// Follows the whole chain: Initialize, then the designer event, then a rebuild that logs, fills
// the surface and raises the recalculated event once, all without running a frame in between.
TEST_F(PathingTest, TheDesignerEventLogsRebuildsAndTells) {
    Pathing::Initialize();
    engine::Log::StartCapture();
    GameEventManager::Invoke(GameEventDatabase::instance()->rebuildNavMeshEvent.get(), GameEventInfo{});
    EXPECT_TRUE(engine::Log::CapturedContains("Recalc"));
    engine::Log::StopCapture();
    EXPECT_TRUE(surface->hasData());
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathComplete);
    EXPECT_EQ(g_recalculated, 1);
}

// A cell size of 0 makes the second rebuild fail with a log line that names the surface. The mesh
// of the first rebuild must still answer path queries afterwards.
TEST_F(PathingTest, AFailedRebuildKeepsTheOldMeshAndStillTells) {
    Pathing::RecalculateNavMesh();
    surface->settings().cellSize = 0.0f;
    engine::Log::StartCapture();
    Pathing::RecalculateNavMesh();
    EXPECT_TRUE(engine::Log::CapturedContains("NavMeshSurface \"Navigation\": cell size"));
    engine::Log::StopCapture();
    EXPECT_TRUE(surface->hasData());
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathComplete);
    // One for the good rebuild and one for the failed one: listeners are told either way and
    // cannot take the event as proof of a new mesh.
    EXPECT_EQ(g_recalculated, 2);
}

TEST_F(PathingTest, ALayoutDestroyedInTheFrameOfTheRebuildIsLeftOut) {
    // A layout whose wall closes the doorway for good.
    auto* layout = engine::GameObject::Create("Layout");
    auto* wall = engine::GameObject::Create("Wall");
    // The test destroys only the layout, so the wall must be its child to go with it.
    wall->transform()->SetParent(layout->transform(), false);
    wall->transform()->setPosition({0, 1, 0});
    wall->setLayer(engine::Layers::NameToLayer("Ground"));
    // Centred on (0, 1, 0), the box spans x -1.5 to 1.5, y 0 to 2 and z -4 to 4.
    wall->AddComponent<engine::BoxCollider>()->setSize({3, 2, 8});
    Pathing::RecalculateNavMesh();
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathPartial);
    engine::Object::Destroy(layout);
    // No frame runs between Destroy and this call, so the rebuild itself has to skip objects that
    // are marked as destroyed.
    Pathing::RecalculateNavMesh();
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathComplete);
}

// A locked door turns its link off, which makes SpawnA to SpawnB partial. The walker's own route,
// from SpawnB to UpperPoint, does not depend on that link, so it must complete on the new mesh.
TEST_F(PathingTest, AgentsAndLinksKeepTheirStateOverARebuild) {
    Pathing::RecalculateNavMesh();
    auto* door = AddDoor();
    door->Lock();
    auto* walker = Agent(At("SpawnB"));
    ASSERT_TRUE(walker->SetDestination(At("UpperPoint")));
    Frames(40);
    Pathing::RecalculateNavMesh();
    // At once, before any frame: the link stays off on the new mesh.
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathPartial);
    // The agent is checked after one frame, while the link above had to be right at once.
    Frames(1);
    EXPECT_TRUE(walker->hasPath());
    EXPECT_EQ(walker->pathStatus(), engine::NavMeshPathStatus::PathComplete);
    // The bound of 600 frames keeps a walker that never arrives from hanging the test; the height
    // check below then fails instead.
    for (int i = 0; i < 600 && walker->remainingDistance() > walker->stoppingDistance(); ++i)
        Frames(1);
    EXPECT_NEAR(walker->transform()->position().y, 3.0f, 0.15f);
}

// AddDoor has already listed the door, so RegisterDoor here is the second time. One DeregisterDoor
// empties the list, which shows that registrations are not counted. Removing an absent door and
// adding null both change nothing.
TEST_F(PathingTest, ADoorRegisteredTwiceIsListedOnce) {
    auto* door = AddDoor();
    Pathing::RegisterDoor(door);
    EXPECT_EQ(Pathing::allDoors().size(), 1u);
    Pathing::DeregisterDoor(door);
    EXPECT_TRUE(Pathing::allDoors().empty());
    Pathing::DeregisterDoor(door);
    Pathing::RegisterDoor(nullptr);
    EXPECT_TRUE(Pathing::allDoors().empty());
}

// Paths are built by hand, so the corners are exact and no mesh is needed. A door is found when
// the position is at one end of its link and the next corner is at the other; starting from the
// link's end means reverse.
TEST_F(PathingTest, TheCurrentDoorIsTheOneWhoseLinkThePathTakesNext) {
    AddDoor();
    const glm::vec3 start = link->startPosition(), end = link->endPosition();
    auto path = [](std::vector<glm::vec3> corners) {
        engine::NavMeshPath p;
        p.Set(engine::NavMeshPathStatus::PathComplete, std::move(corners));
        return p;
    };
    struct Case {
        const char* name;
        glm::vec3 at;
        std::vector<glm::vec3> corners;
        bool found;
        bool reverse;
    };
    // The accepted offset is about 0.045 across (0.04 and 0.02 combined) and 0.4 up. The refused
    // ones are 0.06 across and 0.6 up, so the two tolerances lie between these pairs and height is
    // judged more loosely.
    const glm::vec3 up(0, 0.4f, 0), aside(0.04f, 0, 0.02f);
    const Case cases[] = {
        {"forward", start, {start, end, At("SpawnB")}, true, false},
        {"backward", end, {end, start}, true, true},
        {"close enough", start + up + aside, {end + up}, true, false},
        {"too far across", start + glm::vec3(0.06f, 0, 0), {end}, false, false},
        {"too far up", start + glm::vec3(0, 0.6f, 0), {end}, false, false},
        {"another way", start, {At("SpawnA")}, false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the lookup has to write it in every
        // case; where no door is found it must come back false.
        bool reverse = !c.reverse;
        Interactable_Door* door = Pathing::GetCurrentDoor(reverse, c.at, path(c.corners));
        EXPECT_EQ(door != nullptr, c.found) << c.name;
        EXPECT_EQ(reverse, c.reverse) << c.name;
    }
}

}  // namespace
