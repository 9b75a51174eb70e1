/*
 * Runs the two vacuum modules through a spawned player and checks the pull on slime, the noise,
 * the cooldown and the sound loop. Each test takes a module, which also waits out the pickup
 * cooldown, places puddles if it needs them and then holds the use button frame by frame. Hold
 * leaves the button down, so consecutive calls make one long press and a test that wants a release
 * must send it.
 */
#include <gtest/gtest.h>

#include "actors/multitool/modules/actor_multi_tool_module_slime_vac_normal.h"
#include "actors/multitool/modules/actor_multi_tool_module_ultra_vac.h"
#include "actors/multitool/multitool_fixture.h"
#include "world/module_objects/vacuumable_slime.h"

namespace {

class VacuumTest : public quarb_test::MultiToolFixture {
  protected:
    // A slow puddle in front of the eye, so nothing finishes within a test.
    Vacuumable_Slime* Puddle(const char* name, const glm::vec3& at, bool ultraOnly = false) {
        auto* p = Target<Vacuumable_Slime>(name, at);
        p->timeToVacuum = 10.0f;
        p->_ultraVacOnly = ultraOnly;
        return p;
    }
    // Looked up afresh at each call, so it stays right after Respawn has replaced the actor; it
    // also serves the test that takes the UltraVac.
    Actor_MultiToolModule_SlimeVac* Vacuum() const {
        return actor->GetBehaviour<Actor_MultiToolModule_SlimeVac>();
    }
};

TEST_F(VacuumTest, EachKindPullsAtItsSpeedAndOnlyTheUltraTakesUltraOnlyTargets) {
    struct Row {
        const char* module;
        bool ultraOnly;
        float multiplier;
    };
    for (auto row : {Row{"SlimeVac", false, 1}, Row{"SlimeVac", true, 0}, Row{"UltraVac", false, 4},
                     Row{"UltraVac", true, 4}}) {
        SCOPED_TRACE(std::string(row.module) + (row.ultraOnly ? " ultra-only" : " plain"));
        Respawn(engine::Json::object());
        ASSERT_TRUE(Take(row.module));
        auto* puddle = Puddle("Puddle", {0, 1.6f, 1.5f}, row.ultraOnly);
        Frames(1);
        Hold(system->useModule, 30);
        // Half a second of a ten-second target is 0.05; times 4 it is 0.2, and a refused target
        // stays at 0.
        EXPECT_NEAR(puddle->vacuumAmount(), 30.0f / 60.0f / 10.0f * row.multiplier, 1e-3f);
        // The next row puts its puddle on the same spot, so this one has to be gone at once.
        engine::Object::DestroyImmediate(puddle->gameObject());
    }
}

TEST_F(VacuumTest, EveryTargetInTheCastIsPulledInTheSameFrame) {
    ASSERT_TRUE(Take("SlimeVac"));
    auto* near = Puddle("Near", {-0.1f, 1.6f, 1.2f});
    auto* far = Puddle("Far", {0.1f, 1.6f, 2.0f});
    Frames(1);
    Hold(system->useModule, 12);
    EXPECT_GT(near->vacuumAmount(), 0.0f);
    // Distance does not weaken the pull: both gain 12 / 60 / 10 = 0.02.
    EXPECT_FLOAT_EQ(near->vacuumAmount(), far->vacuumAmount());
    EXPECT_EQ(near->lastVacuum(), Vacuum());
}

TEST_F(VacuumTest, VacuumingPastTheThresholdIsHeardEveryFrame) {
    ASSERT_TRUE(Take("SlimeVac"));
    Hold(system->useModule, 84);  // 1.4 s
    EXPECT_TRUE(noises().empty());
    Hold(system->useModule, 12);  // to 1.6 s
    // Twelve more frames but about six noises: the threshold falls midway, near 1.5 s, and from
    // there one is made per frame.
    ASSERT_GE(noises().size(), 5u);
    EXPECT_LE(noises().size(), 7u);
    for (auto& n : noises())
        EXPECT_FLOAT_EQ(n.radius, 15.0f);
    system->useModule.UpdateButton(false);
    Frames(1);
    const size_t heard = noises().size();
    Frames(10);
    EXPECT_EQ(noises().size(), heard);
}

TEST_F(VacuumTest, ReleasingStartsTheCooldownSoAQuickSecondPressDoesNothing) {
    ASSERT_TRUE(Take("SlimeVac"));
    auto* puddle = Puddle("Puddle", {0, 1.6f, 1.5f});
    Frames(1);
    bool started = false, ended = false;
    // One listener fills both flags: true marks the start, false the end.
    Vacuum()->vacuumingEvent.AddListener(
        Orvak::Common::Utility::BoolEvent::Bind(this, "v", [&](bool on) { (on ? started : ended) = true; }));
    Hold(system->useModule, 5);
    EXPECT_TRUE(started);
    EXPECT_TRUE(Vacuum()->soundLoopPlaying());
    system->useModule.UpdateButton(false);
    Frames(1);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(Vacuum()->vacuuming());
    EXPECT_FALSE(Vacuum()->soundLoopPlaying());
    EXPECT_FALSE(tool->actionAvailable());
    const float amount = puddle->vacuumAmount();
    Hold(system->useModule, 5);
    EXPECT_FALSE(Vacuum()->vacuuming());
    EXPECT_FLOAT_EQ(puddle->vacuumAmount(), amount);
}

TEST_F(VacuumTest, ACinematicEndsTheVacuuming) {
    ASSERT_TRUE(Take("UltraVac"));
    Hold(system->useModule, 5);
    ASSERT_TRUE(Vacuum()->vacuuming());
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    // The button is still held, so it is the state change that stops the module.
    Hold(system->useModule, 1);
    EXPECT_FALSE(Vacuum()->vacuuming());
    EXPECT_FALSE(Vacuum()->soundLoopPlaying());
}

TEST_F(VacuumTest, TheLoopAfterWakingComesBackOnlyToASelectedModuleAndOnlyOnce) {
    ASSERT_TRUE(Take("SlimeVac"));
    auto* vac = Vacuum();
    // Selected at the time it fires: one loop, however often it was asked for.
    vac->EnableSoundAfterWake();
    vac->EnableSoundAfterWake();
    Frames(static_cast<int>(Actor_MultiToolModule::kSoundAfterWakeDelay * 60) + 2);
    EXPECT_TRUE(vac->soundLoopPlaying());
    vac->SetSoundLoopActive(true);
    // One stop has to silence it even after three requests to play; a second stacked loop would go
    // on.
    vac->SetSoundLoopActive(false);
    EXPECT_FALSE(vac->soundLoopPlaying());
    // Deselected while it waits: it stays quiet.
    vac->EnableSoundAfterWake();
    Press(system->swapModule);
    EXPECT_FALSE(vac->moduleActive());
    // Deselecting drops the pending call itself, rather than letting it fire and do nothing.
    EXPECT_FALSE(vac->waitAndCallPending());
    Frames(static_cast<int>(Actor_MultiToolModule::kSoundAfterWakeDelay * 60) + 2);
    EXPECT_FALSE(vac->soundLoopPlaying());
}

}  // namespace
