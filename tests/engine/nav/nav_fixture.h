/*
 * Loads the level anew for each test and looks up its surface and door link, but leaves the mesh
 * unbuilt, so that tests can check the state before their first Build().
 */
#pragma once
// The test level loaded into a fresh headless engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/off_mesh_link.h"

namespace engine::test {

class NavFixture : public ::testing::Test {
  protected:
    // If an ASSERT fails here, GoogleTest skips the test body, so tests use surface_ and link_
    // unchecked.
    void SetUp() override {
        EngineConfig c;
        c.dataDir = QUARB_SOURCE_DIR "/data";
        c.loadAssets = false;
        engine_ = std::make_unique<Engine>(c);
        auto s = engine_->Init();
        ASSERT_TRUE(s.ok()) << s.error();
        auto scene = engine_->scenes().LoadScene("TestLevel");
        ASSERT_TRUE(scene.ok()) << scene.error();
        surface_ = GameObject::Find("Navigation")->GetComponent<NavMeshSurface>();
        link_ = GameObject::Find("Door")->GetComponent<OffMeshLink>();
        ASSERT_NE(surface_, nullptr);
        ASSERT_NE(link_, nullptr);
    }
    void TearDown() override { engine_.reset(); }

    // A failed ASSERT leaves just this helper; the calling test is marked failed but runs on.
    void Build() {
        auto s = surface_->BuildNavMesh();
        ASSERT_TRUE(s.ok()) << s.error();
    }
    // The named object must exist in the scene.
    static glm::vec3 At(const char* name) { return GameObject::Find(name)->transform()->position(); }

    std::unique_ptr<Engine> engine_;
    // Not owned: both pointers are valid while engine_ lives.
    NavMeshSurface* surface_ = nullptr;
    OffMeshLink* link_ = nullptr;
};

}  // namespace engine::test
