// The monster template: its phase models come from the equipped skin (the default one without a
// skin), exist before the first phase is announced, and only the first phase's shows; the brain
// starts hidden with its agent detached.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "ai/monster/actor_monster_animation.h"
#include "ai/monster/actor_monster_sound.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

// Instantiates the monster template in an empty scene and checks the state it settles into after
// one frame. The test goes from the actor to its animation, brain and root behaviours, and checks
// that they agree on the first phase while the brain is hidden. A separate test, without the
// engine fixture, checks the table from brain state to movement speed.
class MonsterTemplateTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(MonsterTemplateTest, OnlyTheFirstPhaseModelShowsAndTheBrainStartsHidden) {
    scenes().SetActiveScene(scenes().CreateScene("Test"));
    auto* go = scenes().Instantiate("templates/monster/Monster.json", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    // The checks below describe the monster after one frame has run, not straight after it was
    // created.
    Frames(1);
    auto* actor = go->GetComponent<Actor>();
    auto* anim = actor->GetBehaviour<Actor_MonsterAnimation>();
    auto* brain = actor->GetBehaviour<Actor_MonsterAI>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(brain, nullptr);
    // A fatal check, since the loop and the comparison after it index the list directly.
    ASSERT_EQ(anim->phaseAnimators().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(anim->phaseAnimators()[i].animator->gameObject()->activeSelf(), i == 0) << i;
    // The animator in use has to be the one whose model is shown, and the root's current phase
    // below has to be the first as well.
    EXPECT_EQ(anim->currentAnimator(), anim->phaseAnimators()[0].animator.get());
    auto* root = actor->GetBehaviour<Actor_Monster>();
    EXPECT_EQ(root->currentMonsterPhase(), root->_monsterPhases[0].get());
    EXPECT_EQ(brain->currentState(), Actor_MonsterAI::MonsterState::Hidden);
    EXPECT_EQ(brain->navMeshAgent()->transform()->parent(), nullptr) << "the agent moves freely";
    EXPECT_FALSE(brain->_mesh->gameObject()->activeSelf()) << "hidden";
    // The phases grow worse: faster and keener.
    for (size_t i = 1; i < root->_monsterPhases.size(); ++i) {
        // Each phase must be strictly above the one before, so two equal speeds in a row fail.
        EXPECT_GT(root->_monsterPhases[i]->runSpeed, root->_monsterPhases[i - 1]->runSpeed);
        EXPECT_GT(root->_monsterPhases[i]->awarenessMultiplier,
                  root->_monsterPhases[i - 1]->awarenessMultiplier);
    }
}

// The target speed is a static function of the state, so no monster or scene is needed. Charging
// and going for the cupcake give the full 1.0, patrolling and looking around 0.5, and the other
// listed states 0.
TEST(MonsterAnimationTest, MoveSpeedByState) {
    using MS = Actor_MonsterAI::MonsterState;
    struct Case {
        MS state;
        float speed;
    };
    for (const Case& c :
         {Case{MS::PatrollingToPoint, 0.5f}, Case{MS::LookingAround, 0.5f}, Case{MS::SawPlayer, 0.0f},
          Case{MS::Charging, 1.0f}, Case{MS::GoingToSound, 0.0f}, Case{MS::EatingPlayer, 0.0f},
          Case{MS::GoingForCupcake, 1.0f}, Case{MS::MovingToVent, 0.0f}})
        EXPECT_FLOAT_EQ(Actor_MonsterAnimation::MoveSpeedTarget(c.state), c.speed)
            << Actor_MonsterAI::StateName(c.state);
}

}  // namespace
