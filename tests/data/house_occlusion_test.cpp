// The house's occlusion areas and portals: every connection of the plan is an opening the
// renderer looks through, and the start view of the foyer sees only the rooms in line with it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/occlusion_area.h"
#include "engine/render/occlusion_culling.h"
#include "engine/render/occlusion_portal.h"
#include "engine/render/render_registry.h"
#include "support/engine_fixture.h"

namespace {

// Checks occlusion culling on the loaded house with nothing but a camera pose and a visibility
// query. SetUp records each area's index and air bounds under its room name and creates a camera;
// a test then calls Look to hand the culling a view, and Sees to ask whether a room's box can be
// seen in that view. Sees answers for the last Look, so the order matters. One test walks the
// connections of the plan in both directions, the other fixes a single view and names rooms on
// both sides of the answer.
class HouseOcclusionTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        culling_.Refresh();
        const auto& areas = engine::RenderRegistry::Get().occlusionAreas.items();
        // The index is the area's position in the registry's list, which Sees later passes to the
        // culling as the area number. The key is the object's name without its first five
        // characters.
        for (size_t i = 0; i < areas.size(); ++i)
            areas_[areas[i]->gameObject()->name().substr(5)] = {static_cast<uint16_t>(i),
                                                                areas[i]->worldBounds()};
        camera_ = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
        camera_->fieldOfView = 70.0f;
        camera_->nearClipPlane = 0.05f;
    }
    struct Area {
        uint16_t index;
        engine::Bounds air;
    };

    // The matrix is projection times view, so the camera's transform must be set before it is
    // read.
    void Look(glm::vec3 eye, glm::vec3 target) {
        camera_->transform()->setPosition(eye);
        camera_->transform()->LookAt(target);
        culling_.SetCamera(eye, camera_->projectionMatrix() * camera_->worldToCameraMatrix());
    }
    // An unknown room name throws from at() instead of passing as unseen.
    bool Sees(const std::string& room) {
        const Area& a = areas_.at(room);
        return culling_.Visible({a.index}, a.air.min(), a.air.max());
    }

    engine::OcclusionCulling culling_;
    std::map<std::string, Area> areas_;
    engine::Camera* camera_ = nullptr;
};

TEST_F(HouseOcclusionTest, EachRoomSeesTheNextThroughEveryConnection) {
    auto plan = engine::ReadJsonFile(quarb_test::SourceData() / "house" / "plan.json");
    ASSERT_TRUE(plan.ok()) << plan.error();
    EXPECT_EQ(areas_.size(), (*plan)["rooms"].size());
    // A stair connection's opening is the hole the stair cuts in the floor above, named after
    // the stair.
    std::map<std::string, std::string> portalOf;
    for (auto& s : (*plan)["stairs"])
        portalOf[s["connection"]] = "Portal_" + s["id"].get<std::string>();
    int checked = 0;
    for (auto& c : (*plan)["connections"]) {
        const std::string id = c["id"];
        const std::string name = c["opening"] == "stair" ? portalOf.at(id) : "Portal_" + id;
        auto* portal = engine::GameObject::Find(name);
        ASSERT_NE(portal, nullptr) << name;
        const glm::vec3 opening = portal->GetComponent<engine::OcclusionPortal>()->worldBounds().center;
        // Side 0 looks from rooms[0] into rooms[1] and side 1 the other way round, so an opening
        // that works in one direction only fails here.
        for (int side = 0; side < 2; ++side) {
            const std::string from = c["rooms"][side], to = c["rooms"][1 - side];
            engine::Bounds air = areas_.at(from).air;
            // The eye stands over the middle of the room, 1.6 above the bottom of its air: a room
            // whose air starts at -3.0 is viewed from -1.4.
            Look({air.center.x, air.min().y + 1.6f, air.center.z}, opening);
            EXPECT_TRUE(Sees(to)) << id << ": from " << from << " to " << to;
        }
        ++checked;
    }
    // Guards against a plan that lost connections, which would otherwise pass with fewer checks.
    EXPECT_EQ(checked, 28);
}

TEST_F(HouseOcclusionTest, TheFoyerStartViewSeesOnlyTheRoomsInLine) {
    // Eye and target share x and height, so the view is level and runs straight along +z.
    Look({0.0f, 1.6f, -5.4f}, {0.0f, 1.6f, 0.0f});
    ASSERT_GE(culling_.areasSeen(), 3);
    for (const char* room : {"1_Foyer", "1_Hall", "1_Laundry"})
        EXPECT_TRUE(Sees(room)) << room;
    for (const char* room : {"1_LivingRoom", "1_Study", "2_MasterBedroom", "2_Nursery", "3_Attic", "0_Lab"})
        EXPECT_FALSE(Sees(room)) << room;
}

}  // namespace
