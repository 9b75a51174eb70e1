/*
 * Puts targets and walls before the fixture's camera, runs a frame so that the raycaster looks
 * again, and checks which target it holds, how many it lists and how far it reaches.
 */
#include <gtest/gtest.h>

#include "actors/multitool/multitool_fixture.h"
#include "world/module_objects/module_object.h"

namespace {

class RaycasterTest : public quarb_test::MultiToolFixture {};

TEST_F(RaycasterTest, TheFirstTargetInViewStaysTheTargetUntilItLeaves) {
    auto* first = Target<ModuleObject>("First", {0, 1.6f, 1.8f});
    Frames(1);
    auto* second = Target<ModuleObject>("Second", {0.05f, 1.6f, 1.2f});  // nearer, later
    Frames(1);
    EXPECT_EQ(raycaster->GetTarget(), first);
    EXPECT_EQ(raycaster->GetAllTargets(), (std::vector<ModuleObject*>{first, second}));
    // Moved five units aside, First is out of view, and the next frame passes the target on to
    // Second.
    first->transform()->setPosition({5, 1.6f, 1.8f});
    Frames(1);
    EXPECT_EQ(raycaster->GetTarget(), second);
}

TEST_F(RaycasterTest, ATargetBehindGroundIsNotSeen) {
    Box("Wall", {0, 1.6f, 1.0f}, {2, 2, 0.1f});
    Target<ModuleObject>("Hidden", {0, 1.6f, 1.6f});
    Frames(1);
    EXPECT_EQ(raycaster->GetTarget(), nullptr);
}

TEST_F(RaycasterTest, AtMostEightHitsAreTaken) {
    raycaster->castRange = 10.0f;
    // Ten targets stand from z 1.0 to 5.5, well inside the range of 10, so it is the limit on hits
    // that stops the list at eight.
    for (int i = 0; i < 10; ++i)
        Target<ModuleObject>("Row", {0, 1.6f, 1.0f + 0.5f * static_cast<float>(i)}, {0.3f, 0.3f, 0.05f});
    Frames(1);
    EXPECT_EQ(raycaster->GetAllTargets().size(), 8u);
}

TEST_F(RaycasterTest, TheSelectedModuleSetsTheReach) {
    ASSERT_TRUE(Take("SlimeLight"));
    EXPECT_FLOAT_EQ(raycaster->castRange, Data("SlimeLight")->range);
    EXPECT_FLOAT_EQ(raycaster->sphereCastRadius, Data("SlimeLight")->radius);
}

}  // namespace
