/*
 * Checks how changes of the held tool reach the player's animator. Module changes replace clips in
 * the player's own override controller, which the tests read back by slot name, while events of
 * the single modules set animator parameters. A change sets the raise and lower clips at once and
 * the idle clip a few frames later, so the number of frames run between steps matters.
 */
#include <gtest/gtest.h>

#include "actors/multitool/modules/actor_multi_tool_module_ex_hammer.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_light.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac_normal.h"
#include "actors/multitool/multitool_fixture.h"
#include "actors/player/actor_player_animation.h"

namespace {

class PlayerAnimationTest : public quarb_test::MultiToolFixture {
  protected:
    Actor_PlayerAnimation* Anim() const { return actor->GetBehaviour<Actor_PlayerAnimation>(); }
    // Gives the path of the clip that now replaces the named one, or "none" if the slot has no
    // override, so a failed check prints something readable.
    std::string Slot(const char* slot) const {
        auto* clip = Anim()->aocClone()->GetOverride(slot);
        return clip ? clip->path() : "none";
    }
};

TEST_F(PlayerAnimationTest, ThePlayersOwnCopyIsOnTheRigWithTheDefaults) {
    ASSERT_NE(Anim()->aocClone(), nullptr);
    // The overrides are written to a copy; writing them to the shared asset would change it for
    // whoever else uses it.
    EXPECT_NE(Anim()->aocClone(), Anim()->aoc.get());
    EXPECT_EQ(Anim()->animator()->runtimeAnimatorController(), Anim()->aocClone());
    EXPECT_EQ(Slot("Base_ToolIdle"), "animation/tool/Base_ToolIdle.json");
}

TEST_F(PlayerAnimationTest, TheOldToolsRaiseAndTheNewToolsLowerThenItsIdle) {
    ASSERT_TRUE(tool->InteractWithModule(Data("SlimeVac"), {0, 0.5f, 1.2f}));
    Press(system->swapModule);  // not yet: cooling down
    // A swap is refused until the cooldown after taking a tool has run out, so the press before
    // this wait has no effect and the one after it counts.
    Frames(kCooldownFrames);
    Press(system->swapModule);  // SlimeVac to the empty slot
    EXPECT_EQ(Slot("Base_ToolRaise"), "animation/tool/SlimeVac_Raise.json");
    EXPECT_EQ(Slot("Base_ToolLower"), "animation/tool/Empty_Lower.json");
    // The old tool's idle stays while the gesture plays; three frames later the new one has taken
    // its place.
    EXPECT_EQ(Slot("Base_ToolIdle"), "animation/tool/SlimeVac_Idle.json");
    Frames(3);
    EXPECT_EQ(Slot("Base_ToolIdle"), "animation/tool/Empty_Idle.json");
}

// The second change comes one frame after the first, while the first still has its idle clip to
// set. After four more frames the slot must hold ExHammer's idle, so the first change may not
// write SlimeLight's over it late.
TEST_F(PlayerAnimationTest, ASecondChangeWithinTheGestureSetsOnlyItsOwnIdle) {
    Anim()->ModuleChangedReceived(Data("Empty"), Data("SlimeLight"));
    Frames(1);
    Anim()->ModuleChangedReceived(Data("SlimeLight"), Data("ExHammer"));
    Frames(4);
    EXPECT_EQ(Slot("Base_ToolIdle"), "animation/tool/ExHammer_Idle.json");
    EXPECT_EQ(Slot("Base_ToolRaise"), "animation/tool/SlimeLight_Raise.json");
}

TEST_F(PlayerAnimationTest, EachModuleEventSetsItsParameter) {
    ASSERT_TRUE(Take("SlimeVac"));
    auto* animator = Anim()->animator();
    // "Sucking" is a bool that follows the event's value, so both directions are checked.
    Module<Actor_MultiToolModule_SlimeVacNormal>()->vacuumingEvent.Invoke(true);
    EXPECT_TRUE(animator->GetBool("Sucking"));
    Module<Actor_MultiToolModule_SlimeVacNormal>()->vacuumingEvent.Invoke(false);
    EXPECT_FALSE(animator->GetBool("Sucking"));
    // The vacuum is dropped and the cooldown waited out before the next tools are taken.
    Press(system->dropModule);
    Frames(kCooldownFrames);
    ASSERT_TRUE(Take("ExHammer"));
    ASSERT_TRUE(Take("SlimeLight"));
    // Triggers read as set until a transition takes them.
    animator->ResetTrigger("FireExHammer");
    Module<Actor_MultiToolModule_ExHammer>()->fireExhammerEvent.Invoke();
    EXPECT_TRUE(animator->GetBool("FireExHammer"));
    // Cleared first, so that the value read below can come from this event alone.
    animator->ResetTrigger("SlimeLightToggle");
    // The event carries false, yet the trigger must be set: it marks a toggle in either direction.
    Module<Actor_MultiToolModule_SlimeLight>()->slimeLightActivatedEvent.Invoke(false);
    EXPECT_TRUE(animator->GetBool("SlimeLightToggle"));
}

}  // namespace
