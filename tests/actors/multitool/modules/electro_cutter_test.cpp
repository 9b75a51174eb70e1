/*
 * Checks that a press cuts the wire in view after a fixed wait and that a catch or an unsuitable
 * wire prevents it. The fixture gives the player the cutter, counts the cuts it starts and
 * collects the codes that wires report. A test places a wire, presses the use button and steps the
 * frames past the wait of one second, looking at the cutter, the wire and the collected codes.
 */
#include "actors/multitool/modules/actor_multi_tool_module_electro_cutter.h"

#include <gtest/gtest.h>

#include "actors/multitool/multitool_fixture.h"
#include "actors/player/actor_player_animation.h"
#include "ai/monster/actor_caught.h"
#include "world/puzzles/module_object_wire_controller.h"

namespace {

class ElectroCutterTest : public quarb_test::MultiToolFixture {
  protected:
    void SetUp() override {
        MultiToolFixture::SetUp();
        // An ASSERT in the base set-up only leaves that function, so the failure has to be asked
        // for here before its objects are used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Take("ElectroCutter"));
        cutter = Module<Actor_MultiToolModule_ElectroCutter>();
        ASSERT_NE(cutter, nullptr);
        cutter->useElectroCutterEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(&started, &started, [this] { ++started; }));
    }
    // An intact, active wire in front of the camera; `selected` counts its cuts.
    ModuleObject_WireController* Wire(bool active = true) {
        auto* wire = Target<ModuleObject_WireController>("Wire", {0, 1.6f, 1.0f}, {0.05f, 0.26f, 0.03f});
        // The 2 is the code that the wire reports through wireSelected when it is cut.
        wire->InitWire(2, {});
        wire->SetWireState(active);
        wire->wireSelected.AddListener(Orvak::Common::Utility::IntEvent::Bind(
            &selected, &selected, [this](int code) { selected.push_back(code); }));
        // The raycaster needs a frame to find the new wire, and a press without a target would
        // test nothing.
        Frames(1);
        EXPECT_EQ(raycaster->GetTarget(), wire);
        return wire;
    }
    glm::vec3 Feet() const { return movement->yawRotator()->position(); }

    Actor_MultiToolModule_ElectroCutter* cutter = nullptr;
    int started = 0;
    std::vector<int> selected;
};

TEST_F(ElectroCutterTest, APressHoldsThePlayerForTheCutThenCutsTheWire) {
    auto* wire = Wire();
    auto* animation = actor->GetBehaviour<Actor_PlayerAnimation>();
    EXPECT_TRUE(
        cutter->useElectroCutterEvent.HasListener(animation, &Actor_PlayerAnimation::UseElectroCutter));
    const glm::vec3 feet = Feet();
    Press(system->useModule);
    EXPECT_TRUE(cutter->cutting());
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(tool->actionAvailable());
    // The stick is pushed forward during the cut, so a player who was not held would visibly walk
    // away.
    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    Frames(55);
    EXPECT_NEAR(glm::distance(Feet(), feet), 0.0f, 1e-3f) << "held in place while cutting";
    EXPECT_TRUE(selected.empty());
    // 55 and 7 frames make 62, just past the 60 of the wait; the check before them was still
    // inside it.
    Frames(7);  // cutWireWaitTime 1 s
    system->moveAxis.setAxisRaw({0.0f, 0.0f});
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_TRUE(wire->cut());
    EXPECT_FALSE(cutter->cutting());
}

TEST_F(ElectroCutterTest, AnInactiveOrCutWireIsIgnored) {
    for (bool cutFirst : {false, true}) {
        SCOPED_TRACE(cutFirst ? "cut" : "inactive");
        auto* wire = Wire(cutFirst);
        if (cutFirst) wire->CutWire();
        // The cut made while preparing the wire must not count as one made by the tool.
        selected.clear();
        Frames(kCooldownFrames);
        Press(system->useModule);
        EXPECT_FALSE(cutter->cutting());
        EXPECT_TRUE(tool->actionAvailable()) << "no cooldown";
        Frames(70);
        EXPECT_TRUE(selected.empty());
        // Removed at once, so the next round's wire is the only one in view.
        engine::Object::DestroyImmediate(wire->gameObject());
    }
    EXPECT_EQ(started, 0);
}

TEST_F(ElectroCutterTest, ACatchStopsTheCutAndTheWireStaysWhole) {
    auto* wire = Wire();
    Press(system->useModule);
    Frames(20);
    actor->GetBehaviour<Actor_Caught>()->playerCaughtStartEvent.Invoke();
    EXPECT_FALSE(cutter->cutting());
    // The catch came 20 frames into the cut; 90 more would have finished it had it kept running.
    Frames(90);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(wire->cut());
    EXPECT_TRUE(wire->wireActive());
}

}  // namespace
