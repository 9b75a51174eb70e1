/*
 * Tests two modules of the multitool, the hammer that knocks planks off and the light that reveals
 * messages. The hammer runs as a timed sequence of turning the view, firing, hitting and finally
 * making a noise, so its tests step an exact number of frames and look between the stages. The
 * light is tested for the events it raises when it goes on or off and for its effect on a message
 * in view.
 */
#include <gtest/gtest.h>

#include "actors/multitool/modules/actor_multi_tool_module_ex_hammer.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_light.h"
#include "actors/multitool/multitool_fixture.h"
#include "engine/math/random.h"
#include "world/module_objects/breakable_boards.h"
#include "world/module_objects/module_object_breakable_board.h"
#include "world/module_objects/module_object_slime_light.h"

namespace {

class HammerTest : public quarb_test::MultiToolFixture {
  protected:
    // A wide, low plank that the raycaster can target. Its board collider is set by hand to the
    // one the target already carries.
    ModuleObject_BreakableBoard* Plank(const glm::vec3& at) {
        auto* plank = Target<ModuleObject_BreakableBoard>("Plank", at, {1.0f, 0.15f, 0.05f});
        plank->_boardCollider = plank->GetComponent<engine::Collider>();
        return plank;
    }
};

TEST_F(HammerTest, APressTurnsTheViewFiresAndKnocksThePlankOffWithANoiseHalfASecondLater) {
    ASSERT_TRUE(Take("ExHammer"));
    auto* hammer = Module<Actor_MultiToolModule_ExHammer>();
    auto* plank = Plank({0.3f, 1.55f, 1.2f});
    auto* boards = engine::GameObject::Create("Boards")->AddComponent<Breakable_Boards>();
    // One plank makes up the whole barrier, so knocking it off brings hp to 0.
    boards->_breakableBoards = {plank};
    Frames(1);
    ASSERT_EQ(raycaster->GetTarget(), plank);
    int fired = 0;
    hammer->fireExhammerEvent.AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(&fired, &fired, [&fired] { ++fired; }));
    Press(system->useModule);
    EXPECT_TRUE(hammer->firing());
    EXPECT_TRUE(align->lookingAt());
    Frames(12);  // the turn, 0.2 s
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(plank->knockedOff());
    // 0.3 s are 18 frames, and one more covers rounding. The plank falls here, but its noise is
    // still to come.
    Frames(19);  // the hammer's wait, 0.3 s
    EXPECT_TRUE(plank->knockedOff());
    EXPECT_EQ(boards->hp(), 0);
    EXPECT_FALSE(hammer->firing());
    EXPECT_TRUE(noises().empty());
    // Half a second is 30 frames, so the noise is due within these 31, at the plank's own place.
    Frames(31);
    ASSERT_EQ(noises().size(), 1u);
    EXPECT_FLOAT_EQ(noises()[0].radius, 30.0f);
    EXPECT_NEAR(glm::distance(noises()[0].position, glm::vec3(0.3f, 1.55f, 1.2f)), 0.0f, 1e-3f);
}

TEST_F(HammerTest, TheMonsterWakesInAboutOneHitInSeven) {
    ASSERT_TRUE(Take("ExHammer"));
    auto* hammer = Module<Actor_MultiToolModule_ExHammer>();
    int woken = 0;
    Noise::wakeMonsterEvent().AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(&woken, &woken, [&] { ++woken; }));
    // The fixed seed makes the run repeatable. One in seven of 200 hits is about 29, and the
    // limits of 15 and 45 leave wide room around it.
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // Started directly, without a press or a target, and with a new plank for each hit. The 32
        // frames that follow outlast the turn and the wait, which take 30 together.
        hammer->StartHammerRoutine(Plank({0, 1.6f, 1.2f}));
        Frames(32);
    }
    EXPECT_GT(woken, 15);
    EXPECT_LT(woken, 45);
    // The event is static and outlives the test, while its listener writes to a local counter.
    Noise::wakeMonsterEvent().RemoveAllListeners();
}

TEST_F(HammerTest, OnlyPlanksAreHammered) {
    ASSERT_TRUE(Take("ExHammer"));
    auto* hammer = Module<Actor_MultiToolModule_ExHammer>();
    Target<ModuleObject_SlimeLight>("Message", {0, 1.6f, 1.2f});
    Frames(1);
    Press(system->useModule);
    // A target of another kind is in view, yet the press neither fires nor costs a cooldown.
    EXPECT_FALSE(hammer->firing());
    EXPECT_TRUE(tool->actionAvailable());
}

class SlimeLightModuleTest : public quarb_test::MultiToolFixture {};

TEST_F(SlimeLightModuleTest, EveryWayTheLightGoesOffIsAnnounced) {
    ASSERT_TRUE(Take("SlimeLight"));
    ASSERT_TRUE(Take("SlimeVac"));
    Press(system->swapModule);  // back to the light
    Frames(kCooldownFrames);
    auto* light = Module<Actor_MultiToolModule_SlimeLight>();
    std::vector<bool> states;
    light->slimeLightActivatedEvent.AddListener(
        Orvak::Common::Utility::BoolEvent::Bind(&states, &states, [&](bool on) { states.push_back(on); }));
    Press(system->useModule);
    ASSERT_TRUE(light->lightActive());
    EXPECT_TRUE(light->slimeLightFx()->activeSelf());
    Frames(kCooldownFrames);
    Press(system->swapModule);  // deselected: off, and said so
    EXPECT_FALSE(light->lightActive());
    EXPECT_FALSE(light->slimeLightFx()->activeSelf());
    // Switching on and losing the selection are announced once each, so a listener that follows
    // the event alone stays in step with the light.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(SlimeLightModuleTest, TheBeamRevealsTheMessageUnderTheCrosshairEveryFrame) {
    ASSERT_TRUE(Take("SlimeLight"));
    auto* go = engine::GameObject::Create("Message");
    // Kept inactive while its layer, collider and fields are set, so that it comes up complete
    // when it is activated.
    go->SetActive(false);
    go->setLayer(engine::Layers::NameToLayer("Interactable"));
    go->transform()->setPosition({0, 1.6f, 2.5f});
    go->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
    auto* message = go->AddComponent<ModuleObject_SlimeLight>();
    message->_messageType = HiddenMessageType::joke;
    message->_group = engine::GameObject::Create("Group")->AddComponent<engine::ui::CanvasGroup>();
    message->_splatPanes = {engine::GameObject::Create("Splat")};
    go->SetActive(true);
    Frames(2);
    // In view but unlit before the press, which shows that the beam lights the message and not the
    // crosshair alone.
    EXPECT_FALSE(message->lit());
    Press(system->useModule);
    Frames(10);
    EXPECT_TRUE(message->lit());
    EXPECT_GT(message->opacity(), 0.0f);
}

}  // namespace
