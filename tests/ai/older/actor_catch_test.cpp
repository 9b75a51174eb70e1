// The older monster's catch test and cupcake bait.
#include "ai/older/actor_catch.h"

#include "actors/player/actor_hide.h"
#include "ai/older/actor_eat_cupcake.h"
#include "engine/physics/box_collider.h"
#include "older_ai_fixture.h"
#include "world/interactables/interactable_cupcake.h"

namespace {

using State = Actor_AI_Base::ActorState;

// The player stands at x = -5 and each catcher is made at x = -6, one unit away and without sight,
// so only facing, obstacles, state and hiding decide whether the player is caught.
class OlderCatchTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        player = Player({-5, 0, 0});
        Frames(2);
    }
    // An angle of 90 faces the player on the +x side and 270 faces away.
    Monster Catcher(State state, float angle = 90.0f) {
        quarb_test::MonsterParts parts;
        parts.catcher = true;
        parts.sight = false;
        auto m = MakeMonster({-6, 0, 0}, parts, [this, angle](Monster& m) {
            m.ai->_spawnLocation = Pose({-6, 0, 0}, angle);
            // Without this the path could turn the monster and undo the chosen angle.
            m.path->_updateYawRotation = false;
            // Holds the player's layer and the layer of things that can block; the wall in the
            // blocked case is put on Door for this reason.
            m.catcher->_layerMask = engine::Layers::GetMask({"Door", "Player"});
        });
        m.ai->currentState = state;  // as if there, without its routine
        return m;
    }
    Actor* player = nullptr;
};

// Patrolling is the control: it must not catch in the first frame either, but must have done so
// two frames later, while Spawning and Eating still have not.
TEST_F(OlderCatchTest, NoCatchInSpawningEatingOrTheFirstFrame) {
    for (State s : {State::Spawning, State::Eating, State::Patrolling}) {
        auto m = Catcher(s);
        Frames(1);
        EXPECT_FALSE(m.catcher->caught) << "first frame";
        Frames(2);
        EXPECT_EQ(m.catcher->caught, s == State::Patrolling) << Actor_AI_Base::StateName(s);
        // Destroyed, and one frame run, so that the next state starts with a single monster.
        engine::Object::Destroy(m.go);
        Frames(1);
    }
}

// Each case runs five frames with a new monster. The open case uses the same distance and time as
// the blocked one, so a missed catch there comes from the wall.
TEST_F(OlderCatchTest, BehindBlockedOrGettingIntoHidingIsNotCaught) {
    struct Case {
        const char* name;
        float angle;
        bool wall;
    };
    const Case cases[] = {
        {"behind", 270.0f, false},
        {"blocked", 90.0f, true},
        {"in the open", 90.0f, false},
    };
    for (const auto& c : cases) {
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = engine::GameObject::Create("Wall");
            wall->setLayer(engine::Layers::NameToLayer("Door"));
            // Halfway between monster and player; with a thickness of 0.1 it fills x -5.55 to
            // -5.45 and touches neither position.
            wall->transform()->setPosition({-5.5f, 1, 0});
            wall->AddComponent<engine::BoxCollider>()->setSize({0.1f, 2, 2});
        }
        auto m = Catcher(State::Patrolling, c.angle);
        Frames(5);
        // The expected result hangs on the case's name, so renaming "in the open" in the table
        // changes what is tested.
        EXPECT_EQ(m.catcher->caught, std::string(c.name) == "in the open") << c.name;
        engine::Object::Destroy(m.go);
        if (wall) engine::Object::Destroy(wall);
        Frames(1);
    }
}

TEST_F(OlderCatchTest, APlayerGettingIntoAHidingSpotIsNotCaught) {
    auto m = Catcher(State::Patrolling);
    auto* hide = HidePlayer(false, 0.01f);  // stays on the way in
    Frames(5);
    // If the player had already finished hiding, the check below would no longer be about the way
    // in, so the test stops here.
    ASSERT_EQ(hide->hidingState(), Actor_Hide::HidingState::Transitioning);
    EXPECT_FALSE(m.catcher->caught);
}

// A monster that can eat but has no sight, with an inhale of 1 s. The tests raise
// cupcakeReachedEvent themselves instead of waiting for the monster to walk to the bait.
class OlderCupcakeTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        quarb_test::MonsterParts parts;
        parts.eat = true;
        parts.sight = false;
        monster = MakeMonster({-6, 0, 0}, parts, [](Monster& m) { m.eat->_inhaleTime = 1.0f; });
    }
    Interactable_Cupcake* Cupcake(const glm::vec3& at) {
        auto* go = engine::GameObject::Create("Cupcake");
        go->transform()->setPosition(at);
        return go->AddComponent<Interactable_Cupcake>();
    }
    int ends = 0;
    // Called just before the inhale is started, so that ends raised earlier are not counted.
    void CountEnds() {
        monster.eat->endInhalingEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(monster.eat, &ends, [this] { ++ends; }));
    }
    Monster monster;
};

// The cupcakes at z = 2 and z = -2 are both 2 units away, and the one made first wins. The one at
// z = 20 is made before them, so being first does not help outside the radius.
TEST_F(OlderCupcakeTest, OfTwoAtOneDistanceTheEarlierIsTrackedAndAFarOneNever) {
    Cupcake({-6, 0, 20});  // past the radius
    auto* first = Cupcake({-6, 0, 2});
    Cupcake({-6, 0, -2});
    Frames(2);
    EXPECT_EQ(monster.eat->trackedCupcake.get(), first);
}

TEST_F(OlderCupcakeTest, AnInhaleDrawsItInOnceAndConsumesIt) {
    // A Ref turns false when its component is destroyed, which the last check relies on; a raw
    // pointer could not show that.
    engine::Ref<Interactable_Cupcake> cupcake(Cupcake({-6, 0, 1}));
    Frames(2);
    ASSERT_TRUE(monster.eat->inRangeOfCupcake());
    CountEnds();
    monster.ai->cupcakeReachedEvent.Invoke();
    Frames(10);
    monster.ai->cupcakeReachedEvent.Invoke();  // ignored: one inhale at a time
    const int frames = FramesUntil([&] { return !monster.eat->inhaling(); });
    // The second event came 10 frames in. Had it restarted the inhale, the total would be 1 s plus
    // 10 frames, well outside the tolerance of 3.
    EXPECT_NEAR((frames + 10) * Dt(), 1.0f, 3 * Dt());
    EXPECT_FALSE(monster.eat->inRangeOfCupcake());
    // One inhale raises the end event more than once: twice when it runs to its end, three times
    // when the cupcake vanishes midway. Listeners must cope with repeats.
    EXPECT_EQ(ends, 2);
    Frames(1);
    EXPECT_FALSE(cupcake);  // the component is gone, its object stays, shrunk
}

TEST_F(OlderCupcakeTest, ACupcakeGoneMidInhaleEndsIt) {
    auto* cupcake = Cupcake({-6, 0, 1});
    Frames(2);
    CountEnds();
    monster.ai->cupcakeReachedEvent.Invoke();
    Frames(5);
    // Destroys the whole object, not just the component, 5 frames into the inhale. Three frames
    // later the inhale has to be over although its 1 s has not passed.
    engine::Object::Destroy(cupcake->gameObject());
    Frames(3);
    EXPECT_FALSE(monster.eat->inhaling());
    EXPECT_FALSE(monster.eat->inRangeOfCupcake());
    EXPECT_EQ(ends, 3);
}

}  // namespace
