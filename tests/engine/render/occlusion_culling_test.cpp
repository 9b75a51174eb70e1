// Culling by occlusion areas and portals, without a GL context: which areas a box belongs to,
// and what a camera sees through a chain of doorways.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/occlusion_area.h"
#include "engine/render/occlusion_culling.h"
#include "engine/render/occlusion_portal.h"
#include "render_test_util.h"

namespace engine {
namespace {

using AreaList = OcclusionCulling::AreaList;

// Three rooms in a row along z (A, B, C), 4 m square with 0.2 m walls, doorways 1 m wide on the
// middle line; a side room D east of B, its doorway near B's north-east corner.
struct Air {
    const char* name;
    glm::vec3 min, max;
};
const Air kAreas[] = {{"A", {-1.9f, 0, 0.1f}, {1.9f, 3, 3.9f}},
                      {"B", {-1.9f, 0, 4.1f}, {1.9f, 3, 7.9f}},
                      {"C", {-1.9f, 0, 8.1f}, {1.9f, 3, 11.9f}},
                      {"D", {2.1f, 0, 4.1f}, {5.9f, 3, 7.9f}}};

class OcclusionCullingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = test::MakeEngine();
        for (const Air& a : kAreas)
            Area(a.name, a.min, a.max);
        ab_ = Portal("AB", {-0.5f, 0, 3.9f}, {0.5f, 2.2f, 4.1f});
        Portal("BC", {-0.5f, 0, 7.9f}, {0.5f, 2.2f, 8.1f});
        Portal("BD", {1.9f, 0, 6.8f}, {2.1f, 2.2f, 7.8f});
        auto* eye = GameObject::Create("Eye");
        camera_ = eye->AddComponent<Camera>();
        camera_->fieldOfView = 70.0f;
        camera_->nearClipPlane = 0.05f;
    }

    static void Box(Component* c, glm::vec3 min, glm::vec3 max, glm::vec3& center, glm::vec3& size) {
        c->transform()->setPosition((min + max) * 0.5f);
        center = glm::vec3(0.0f);
        size = max - min;
    }
    void Area(const std::string& name, glm::vec3 min, glm::vec3 max) {
        auto* a = GameObject::Create("Area_" + name)->AddComponent<OcclusionArea>();
        Box(a, min, max, a->center, a->size);
    }
    OcclusionPortal* Portal(const std::string& name, glm::vec3 min, glm::vec3 max) {
        auto* p = GameObject::Create("Portal_" + name)->AddComponent<OcclusionPortal>();
        Box(p, min, max, p->center, p->size);
        return p;
    }

    // Looks from `eye` along the yaw (0 north, 90 east); the names of the areas seen, in order.
    std::string Look(glm::vec3 eye, float yaw) {
        culling_.Refresh();
        camera_->transform()->setPosition(eye);
        camera_->transform()->setEulerAngles({0.0f, yaw, 0.0f});
        culling_.SetCamera(eye, camera_->projectionMatrix() * camera_->worldToCameraMatrix());
        if (culling_.areasSeen() < 0) return "everything";
        std::string seen;
        for (uint16_t i = 0; i < 4; ++i)
            if (culling_.Visible({i}, kAreas[i].min, kAreas[i].max)) seen += kAreas[i].name;
        return seen;
    }

    std::unique_ptr<Engine> engine_;
    OcclusionCulling culling_;
    Camera* camera_ = nullptr;
    OcclusionPortal* ab_ = nullptr;
};

TEST_F(OcclusionCullingTest, BoxesBelongToTheAreasTheyOverlapOrTouchFaceOn) {
    culling_.Refresh();
    ASSERT_EQ(culling_.areaCount(), 4);
    struct Case {
        const char* what;
        glm::vec3 min, max;
        AreaList areas;
    };
    const Case cases[] = {
        {"a crate inside A", {-0.5f, 0, 1}, {0.5f, 1, 2}, {0}},
        {"A's floor slab, touching its air from below", {-2, -0.2f, 0}, {2, 0, 4}, {0}},
        {"the wall between A and B", {-2, -0.2f, 3.9f}, {2, 3, 4.1f}, {0, 1}},
        {"the wall of the storey above, on A's edge only", {1.9f, 3, 0}, {2.1f, 6, 4}, {}},
        {"a corner post touching A and D at an edge", {1.9f, 0, 3.8f}, {2.1f, 3, 3.9f}, {0}},
        {"something outside", {10, 0, 10}, {11, 1, 11}, {}},
    };
    AreaList out;
    for (const auto& c : cases) {
        culling_.AreasOf(c.min, c.max, out);
        EXPECT_EQ(out, c.areas) << c.what;
    }
}

TEST_F(OcclusionCullingTest, TheCameraSeesThroughTheDoorwaysInView) {
    struct Case {
        const char* what;
        glm::vec3 eye;
        float yaw;
        const char* seen;
    };
    const Case cases[] = {
        {"A facing the doorways in line", {0, 1.6f, 1}, 0, "ABC"},
        {"A facing away from every doorway", {0, 1.6f, 1}, 180, "A"},
        {"B facing D's doorway", {0, 1.6f, 6}, 90, "BD"},
        {"B facing north", {0, 1.6f, 6}, 0, "BCD"},
        {"outside every area", {0, 1.6f, -5}, 0, "everything"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Look(c.eye, c.yaw), c.seen) << c.what;

    // Through two doorways only what lies in line with both shows.
    Look({0, 1.6f, 1}, 0);
    EXPECT_TRUE(culling_.Visible({2}, {-0.2f, 1, 11.5f}, {0.2f, 2, 11.9f}));
    EXPECT_FALSE(culling_.Visible({2}, {1.5f, 1, 11.5f}, {1.9f, 2, 11.9f}));
    // What belongs to no area is never culled by areas.
    EXPECT_TRUE(culling_.Visible({}, {1.5f, 1, 11.5f}, {1.9f, 2, 11.9f}));
}

TEST_F(OcclusionCullingTest, ClosedAndRemovedPortalsHideWhatLiesBeyond) {
    ab_->open = false;
    EXPECT_EQ(Look({0, 1.6f, 1}, 0), "A");
    ab_->open = true;
    EXPECT_EQ(Look({0, 1.6f, 1}, 0), "ABC");
    ab_->setEnabled(false);
    EXPECT_EQ(Look({0, 1.6f, 1}, 0), "A");
}

TEST(OcclusionCullingEmptyTest, WithoutAreasEverythingIsSeen) {
    auto engine = test::MakeEngine();
    OcclusionCulling culling;
    EXPECT_TRUE(culling.Refresh());
    EXPECT_FALSE(culling.Refresh());  // nothing changed
    culling.SetCamera({0, 1, 0}, glm::mat4(1.0f));
    EXPECT_EQ(culling.areasSeen(), -1);
    EXPECT_TRUE(culling.Visible({0}, {5, 0, 5}, {6, 1, 6}));
}

}  // namespace
}  // namespace engine
