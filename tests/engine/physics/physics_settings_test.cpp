// Project settings, the layer matrix and the test level's colliders.
#include <unistd.h>

#include <fstream>

#include "engine/core/scene_manager.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/debug_draw.h"
#include "engine/physics/rigidbody.h"
#include "engine/services.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

// Adds a way to load settings from inline JSON to the shared physics fixture, so a test can state
// the bad input next to the error it expects.
class PhysicsSettingsTest : public PhysicsFixture {
  protected:
    // Goes through a real file because the loader takes a path and its errors are expected to name
    // that file. The process id in the name keeps test processes running at the same time from
    // overwriting each other's file.
    Status LoadText(const std::string& text) {
        auto file = std::filesystem::path(QUARB_BINARY_DIR) /
                    ("physics_settings_" + std::to_string(getpid()) + ".json");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before LoadSettings opens the file.
        std::ofstream(file) << text;
        auto s = PhysicsWorld::Get().LoadSettings(file);
        std::filesystem::remove(file);
        return s;
    }
};

TEST_F(PhysicsSettingsTest, ProjectMatrixIgnoresRoomVolumes) {
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(L("Room"), L("Player")));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(L("NavOnly"), L("Default")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(L("Player"), L("Ground")));
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
}

TEST_F(PhysicsSettingsTest, BadSettingsNameTheFileAndPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Each text holds one fault, paired with the JSON path expected in the error. In the second
    // case the unknown name is element 1 of pair 0, hence /ignoreCollisions/0/1; a pair that is
    // too short is reported at the pair itself, /ignoreCollisions/0.
    const Case cases[] = {
        {R"({"gravity": [0, -9.81]})", "/gravity"},
        {R"({"ignoreCollisions": [["Player", "Nowhere"]]})", "/ignoreCollisions/0/1"},
        {R"({"ignoreCollisions": [["Player"]]})", "/ignoreCollisions/0"},
        {R"({"queriesHitTriggers": 1})", "/queriesHitTriggers"},
        {R"({"gravitas": 1})", "/gravitas"},
    };
    for (const auto& c : cases) {
        auto s = LoadText(c.text);
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_NE(s.error().find("physics_settings_"), std::string::npos) << s.error();
        // The colon pins the end of the path: without it, /ignoreCollisions/0 would also match an
        // error at /ignoreCollisions/0/1.
        EXPECT_NE(s.error().find(std::string(c.path) + ":"), std::string::npos) << s.error();
    }
    // Good parts of a bad file still apply; the rest keeps its defaults.
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
}

TEST_F(PhysicsSettingsTest, IgnoredLayersDoNotCollide) {
    Physics::IgnoreLayerCollision(L("Holdable"), L("Ground"));
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, "Ground");
    auto* crate = Box("Crate", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, "Holdable");
    crate->gameObject()->AddComponent<Rigidbody>();
    engine_->RunFrames(60);
    // A crate stopped by the ground, whose top is at y = 0, would rest with its centre near 0.25,
    // so a height below -1 means it fell through.
    EXPECT_LT(crate->transform()->position().y, -1.0f);
}

TEST_F(PhysicsSettingsTest, TestLevelLoadsItsColliders) {
    auto scene = engine_->scenes().LoadScene("TestLevel");
    ASSERT_TRUE(scene.ok()) << scene.error();
    RaycastHit hit;
    // Down onto the stairs half way up, and through the doorway (door closed).
    ASSERT_TRUE(Physics::Raycast({7, 5, 11}, {0, -1, 0}, hit, 10, M({"Ground"})));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Stairs");
    EXPECT_NEAR(hit.point.y, 1.5f, 0.26f);
    // Ground is in the mask as well, so a wall in front of the door would be the nearest hit and
    // fail the name check.
    ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, hit, 10, M({"Ground", "Door"})));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Door");
    EXPECT_EQ(Physics::OverlapBox({-5, 1, 0}, glm::vec3(0.25f), glm::quat(1, 0, 0, 0), M({"Room"})).size(),
              1u);
}

TEST_F(PhysicsSettingsTest, DebugLinesCoverEveryCollider) {
    Box("Crate", {0, 1, 0}, {1, 1, 1});
    Sphere("Ball", {3, 1, 0}, 0.5f, "Default", true);
    auto lines = DebugDraw::Colliders();
    int box = 0, trigger = 0;
    for (auto& l : lines) {
        if (l.colour == DebugDraw::kStatic) ++box;
        if (l.colour == DebugDraw::kTrigger) ++trigger;
    }
    // A box has 12 edges, one line each; the exact count also fails if any other collider is drawn
    // in the static colour.
    EXPECT_EQ(box, 12);
    EXPECT_GT(trigger, 12);
}

// Uses no fixture, so it builds its own engine and installs the services only after Init has
// succeeded. The closing frames have no check of their own: they show that both services can be
// stepped without assets.
TEST(PhysicsServices, HeadlessRunsGetPhysicsAndNavigation) {
    EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    c.headless = true;
    Engine e(c);
    ASSERT_TRUE(e.Init().ok());
    ASSERT_TRUE(InstallServices(e).ok());
    EXPECT_NE(e.Get<PhysicsWorld>(), nullptr);
    EXPECT_NE(e.Get<NavWorld>(), nullptr);
    e.RunFrames(3);
}

}  // namespace
}  // namespace engine::test
