// The member's animation, effects and sound follow its brain: triggers and effects by state, the
// "SuckUp" layer's ramp, the animator frozen under pausing popups, the pant loop's ramp, the walk
// loop's distance parameter and one suck-up sound.
#include <gtest/gtest.h>

#include "engine/animation/animator_controller.h"
#include "family_house_fixture.h"

namespace {

using quarb_test::FamilyHouseTest;
using FS = Actor_FamilyAI::FamilyState;
using Sub = GameState::GameplaySubstate;

class FamilyPresentationTest : public FamilyHouseTest {};

TEST_F(FamilyPresentationTest, TrailAndPanicFollowTheState) {
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    Member& m = MakeMember(Data("Pippet"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    struct Case {
        FS state;
        bool trail, panic;
    };
    // The cases run in order on one member, and the order matters: running shows no panic after
    // the scream but keeps it after cowering. Panic begins with the first cowering and ends with
    // the suck-up, while the trail belongs to running alone.
    for (const Case& c : {Case{FS::Screaming, false, false}, Case{FS::RunningAway, true, false},
                          Case{FS::Cowering, false, true}, Case{FS::RunningAway, true, true},
                          Case{FS::SuckingUp, false, false}}) {
        m.ai->ChangeState(c.state);
        EXPECT_EQ(m.effects->isEmitting(), c.trail) << Actor_FamilyAI::StateName(c.state);
        EXPECT_EQ(m.effects->isPanicking(), c.panic) << Actor_FamilyAI::StateName(c.state);
    }
}

TEST_F(FamilyPresentationTest, TheAnimatorFreezesUnderPausingPopupsAndTheSuckUpLayerRampsIn) {
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    Member& m = MakeMember(Data("Dorra"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    auto loaded = eng().assets().FindOrLoad("animation/family/Family.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    auto* controller = dynamic_cast<engine::RuntimeAnimatorController*>(*loaded);
    ASSERT_NE(controller, nullptr);
    auto* animator = m.actor->gameObject()->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(controller);
    // The animator is wired in by hand, and the half-second weight change is what the ramp check
    // below counts on.
    m.animation->_animator = animator;
    m.animation->_weightChangeDuration = 0.5f;
    struct Case {
        Sub sub;
        float speed;
    };
    for (const Case& c : {Case{Sub::FreeRoam, 1.0f}, Case{Sub::UINoPause, 1.0f}, Case{Sub::UIPause, 0.0f},
                          Case{Sub::Cinematic, 0.0f}}) {
        GameState::ChangeToGameplayState(c.sub);
        // The speed is checked after a frame, which gives the animation a chance to read the new
        // substate.
        Frames(1);
        EXPECT_FLOAT_EQ(animator->speed(), c.speed) << static_cast<int>(c.sub);
    }
    GameState::ChangeToGameplayState(Sub::FreeRoam);
    EXPECT_FLOAT_EQ(m.animation->currentVacuumLayerWeight(), 0.0f);
    // Without its flight the member stays on, so the layer can be watched.
    m.vacuumable->vacuumCompleteEvent.RemoveListener(m.collect, &Actor_CollectFamily::StartCollectRoutine);
    VacuumUp(m);
    Frames(1);
    // The target jumps to one at once, while the current weight moves towards it frame by frame.
    EXPECT_FLOAT_EQ(m.animation->targetVacuumLayerWeight(), 1.0f);
    const float before = m.animation->currentVacuumLayerWeight();
    Frames(6);
    // Six frames are 0.1 s, a fifth of the half-second ramp, so the weight should have grown by
    // 0.2.
    EXPECT_NEAR(m.animation->currentVacuumLayerWeight() - before, 6.0f / 60.0f / 0.5f, 1e-3f);
    Frames(60);
    // Another full second is well past the end of the ramp, so the weight must have stopped at one
    // and reached the animator's layer.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
}

TEST_F(FamilyPresentationTest, PantRampsWhileRunningTheWalkLoopReadsTheDistanceAndTheSuckUpPlaysOnce) {
    MakeFamilyPlayer({-3.0f, 0.0f, 0.0f});
    Member& m = MakeMember(Data("Jorvi"), {-6.1f, 0.0f, 1.0f}, {-6.1f, 1.0f, 0.0f});
    m.ai->ChangeState(FS::RunningAway);
    EXPECT_FLOAT_EQ(m.sound->targetPantVolume(), 1.0f);
    EXPECT_TRUE(m.sound->walkPlaying());
    Frames(1);
    const float before = m.sound->currentPantVolume();
    Frames(9);
    // Nine frames are 0.15 s of a 0.75 s ramp, so the volume should have grown by 0.2.
    EXPECT_NEAR(m.sound->currentPantVolume() - before, 9.0f / 60.0f / 0.75f, 1e-3f);
    float distance = 0.0f;
    ASSERT_TRUE(m.sound->walkInstance().GetParameterByName("Monster_Distance", distance));
    const float d = glm::length(playerActor->transform()->position() - m.ai->transform()->position());
    // The curve is read at one minus the distance over 30 m: a player 3 m away reads it at 0.9,
    // one 30 m away at zero. The tolerance allows for the member moving as it runs.
    EXPECT_NEAR(distance, Actor_FamilyAI::EvaluateCurve(m.sound->_slitherFalloffCurve, 1.0f - d / 30.0f),
                0.05f);

    // Takes away the sounds played so far, so the count below covers only the two state changes.
    Played();
    m.ai->ChangeState(FS::SuckingUp);
    // Entering the same state again must not play the sound a second time.
    m.ai->ChangeState(FS::SuckingUp);
    const auto played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "event:/SFX/Family/SuckUp"), 1);
    EXPECT_FALSE(m.sound->walkPlaying());
    EXPECT_FLOAT_EQ(m.sound->targetPantVolume(), 0.0f);
    // Switched off, the member's loops end.
    m.actor->gameObject()->SetActive(false);
    // Loops do not end by themselves, so switching the member off has to release the pant
    // instance.
    EXPECT_FALSE(m.sound->pantInstance().isValid());
}

}  // namespace
