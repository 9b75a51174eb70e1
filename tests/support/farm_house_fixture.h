#pragma once
// The generated "FarmHouse" loaded with the game's assets, for the tests of the house as data.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "support/engine_fixture.h"

namespace quarb_test {

// The length of a complete walk on the current mesh; infinity when there is none.
inline float WalkingDistance(const glm::vec3& a, const glm::vec3& b) {
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(a, b, path) ||
        path.status() != engine::NavMeshPathStatus::PathComplete)
        return std::numeric_limits<float>::infinity();
    return path.length();
}

class FarmHouseTest : public EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        house_ = *house;
        root = engine::GameObject::Find("House");
        ASSERT_NE(root, nullptr);
    }

    engine::Scene* house_ = nullptr;
    engine::GameObject* root = nullptr;
};

}  // namespace quarb_test
