// The monster's effects: the trail only in the smaller phases and only while it moves, and one
// alert for two sightings within a second.
#include "ai/monster/actor_monster_effects.h"

#include <gtest/gtest.h>

#include "support/monster_house_fixture.h"

namespace {

using quarb_test::MonsterHouseTest;
using MS = Actor_MonsterAI::MonsterState;

// The tests attach the effects to a finished monster and watch them answer the brain's state
// changes. SetUp makes the house and the player, each test makes its monster, and AddEffects then
// hooks the component to that monster's actor, so it must come after MakeMonster and before the
// first ChangeState.
class MonsterEffectsTest : public MonsterHouseTest {
  protected:
    void SetUp() override {
        MonsterHouseTest::SetUp();
        Build();
        MakePlayer({-8.0f, 0.0f, 3.0f});
    }
    Actor_MonsterEffects* AddEffects() {
        auto* fx = brain->gameObject()->AddComponent<Actor_MonsterEffects>();
        alert = engine::GameObject::Create("Alert");
        fx->_alertFX = alert;
        // The component joins after the actor was set up, so registering, assigning references and
        // initializing are done by hand, in this order.
        brain->actor->AddBehaviour(fx);
        fx->AssignActorReferences(brain->actor.get());
        fx->InitializeBehaviour(brain->actor.get());
        return fx;
    }
    engine::GameObject* alert = nullptr;
};

TEST_F(MonsterEffectsTest, TheTrailShowsWhileMovingInTheBaseAndMediumPhasesOnly) {
    struct Case {
        Phases phase;
        MS state;
        bool trail;
    };
    const Case cases[] = {
        {Phases::Base, MS::PatrollingToPoint, true}, {Phases::Medium, MS::Charging, true},
        {Phases::Base, MS::LookingAround, false},    {Phases::Large, MS::PatrollingToPoint, false},
        {Phases::Furious, MS::Charging, false},
    };
    for (const auto& c : cases) {
        MakeMonster({7.0f, 0.0f, -2.0f}, 90.0f, {Phase(c.phase, 1.0f, 2.0f)});
        auto* fx = AddEffects();
        brain->ChangeState(c.state);
        // The trail is read straight after the change of state, without a frame in between.
        EXPECT_EQ(fx->trailEmitting(), c.trail)
            << static_cast<int>(c.phase) << " " << Actor_MonsterAI::StateName(c.state);
        brain->gameObject()->SetActive(false);
    }
}

TEST_F(MonsterEffectsTest, TwoSightingsWithinASecondShowTheAlertOnce) {
    MakeMonster({7.0f, 0.0f, -2.0f});
    auto* fx = AddEffects();
    int shows = 0;
    bool was = false;
    brain->ChangeState(MS::SawPlayer);
    for (int i = 0; i < 90; ++i) {
        // Frame 20 is a third of a second after the first sighting, well within the second; the 90
        // frames cover 1.5 s, long enough to see the alert go.
        if (i == 20) brain->ChangeState(MS::SawPlayer);
        const bool now = alert->activeSelf();
        // Only a change from off to on counts, so an alert that stays up for many frames adds one.
        shows += now && !was;
        was = now;
        Frames(1);
    }
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(alert->activeSelf()) << "gone after about a second";
    EXPECT_TRUE(fx->hasAlerted());
}

}  // namespace
