/*
 * Tests the touch controls by writing scripted finger events into an input state that the fixture
 * owns and then updating the controls by hand. A step is one input frame, built by Input or Still,
 * followed by UpdateControl, called directly, through Evaluate or through the control system's
 * Step. The order of updates matters, because controls claim fingers in a registry shared through
 * MobileControl's static functions, and a claimed finger is not offered to the next control. That
 * registry and the game state outlive a single control, so SetUp resets both. The last test needs
 * no engine and checks a static function as a table.
 */
#include <gtest/gtest.h>

#include <glm/mat3x3.hpp>

#include "actors/touch/mobile_button.h"
#include "actors/touch/mobile_button_multi.h"
#include "actors/touch/mobile_control_system.h"
#include "actors/touch/mobile_fingercast.h"
#include "actors/touch/mobile_thumbstick.h"
#include "actors/touch/mobile_trackpad.h"
#include "common/spine/game_state.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "support/engine_fixture.h"

namespace {

// Controls on plain rectangles (pivot at the lower-left corner, placed in screen pixels) fed by an
// input state of the test's own.
class MobileControlsTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        engine::InputState::SetCurrent(&state);
        // With the mouse kept out of the touches, the scripted fingers are the only ones the
        // controls see.
        state.SetMouseAsTouch(false);
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
        // The registry is static, so a finger still claimed by an earlier test would look taken
        // here.
        MobileControl::ClearAllFingerIDs();
        // The tests do not step the engine clock, so the delta is set by hand to the same 1/60 s
        // that Input passes to BeginFrame.
        engine::Time::state().deltaTime = 1.0f / 60.0f;
    }
    void TearDown() override {
        // The input state is a member of this fixture, so the global pointer to it has to be
        // dropped before the fixture is destroyed.
        engine::InputState::SetCurrent(nullptr);
        EngineTest::TearDown();
    }
    template <class T>
    T* Make(float x, float y, float w, float h) {
        auto* go = engine::GameObject::Create("Control");
        auto* r = go->AddComponent<engine::ui::RectTransform>();
        glm::mat3 m(1.0f);
        // The third column of a 2D affine matrix is the translation, so the local rectangle from
        // (0, 0) to (w, h) lands with its lower-left corner at (x, y) on the screen.
        m[2] = glm::vec3(x, y, 1.0f);
        r->SetLayoutResult(engine::Rect{0.0f, 0.0f, w, h}, m);
        auto* c = go->AddComponent<T>();
        c->_rectangle = r;
        return c;
    }
    // One frame of input: the callback writes the sources' events.
    template <class F>
    void Input(F&& write) {
        // Events have to be written between BeginFrame and FinishFrame, so that they belong to
        // exactly one frame.
        state.BeginFrame(1.0f / 60.0f);
        write(state);
        state.FinishFrame();
    }
    // A frame without new events: fingers that are down stay down where they are.
    void Still() {
        Input([](engine::InputState&) {});
    }
    // Updates in list order, which decides who gets the first chance at a new finger.
    static void Evaluate(std::initializer_list<MobileControl*> controls) {
        for (auto* c : controls)
            c->UpdateControl();
    }
    engine::InputState state;
};

// A flag operation, held as a member pointer so the table can name it, and the four flags expected
// after it.
struct FlagCase {
    const char* name;
    void (MobileControl::*op)();
    bool up, onUp, down, onDown;
};

TEST_F(MobileControlsTest, FlagOperationsSetTheLevelsAndEdges) {
    const FlagCase cases[] = {
        {"OnDown", &MobileControl::OnDown, false, false, true, true},
        {"Down", &MobileControl::Down, false, false, true, false},
        {"OnUp", &MobileControl::OnUp, true, true, false, false},
        {"Up", &MobileControl::Up, true, false, false, false},
    };
    auto* b = Make<Mobile_Button>(0, 0, 100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from OnDown means both down flags are set, so an operation must also clear what
        // it does not want. Up, for example, has to leave down and onDown false.
        b->OnDown();
        (b->*c.op)();
        EXPECT_EQ(b->up(), c.up);
        EXPECT_EQ(b->onUp(), c.onUp);
        EXPECT_EQ(b->down(), c.down);
        EXPECT_EQ(b->onDown(), c.onDown);
    }
}

TEST_F(MobileControlsTest, AFingerBelongsToTheControlItBeganOn) {
    auto* a = Make<Mobile_Button>(0, 0, 100, 100);
    auto* b = Make<Mobile_Button>(0, 0, 100, 100);  // over the same place
    auto* far = Make<Mobile_Button>(300, 0, 100, 100);
    Input([](auto& s) {
        s.TouchDown(1, {50, 50});
        s.TouchDown(2, {50, 60});
    });
    Evaluate({a, b, far});
    ASSERT_TRUE(a->onDown());
    ASSERT_TRUE(b->onDown());  // the second finger, free, went to the other button
    EXPECT_NE(a->currentTouchIndex(), b->currentTouchIndex());
    EXPECT_TRUE(far->up());

    // Sliding off keeps the finger; sliding onto another button does not press it.
    Input([](auto& s) { s.TouchMove(1, {350, 50}); });
    // At x = 350 the finger lies inside the far button, which spans 300 to 400, but it began on
    // the first one and stays its property.
    Evaluate({a, b, far});
    EXPECT_TRUE(a->down());
    EXPECT_FALSE(a->onDown());
    EXPECT_TRUE(far->up());
    EXPECT_EQ(MobileControl::FingerOwner(a->currentTouchIndex()), a);

    // The index is kept from before the release, so the registry can be asked about that same
    // finger afterwards, whatever the button does with its own copy.
    const int finger = a->currentTouchIndex();
    Input([](auto& s) { s.TouchUp(1, {350, 50}); });
    Evaluate({a, b, far});
    EXPECT_TRUE(a->onUp());
    EXPECT_FALSE(MobileControl::FingerIDInUse(finger));
}

TEST_F(MobileControlsTest, AStateChangeLiftsAHeldButtonAndAnEmptyScreenResetsAll) {
    auto* b = Make<Mobile_Button>(0, 0, 100, 100);
    auto* system = engine::GameObject::Create("System")->AddComponent<MobileControlSystem>();
    system->_controls = {b};
    Input([](auto& s) { s.TouchDown(1, {50, 50}); });
    system->Step();
    ASSERT_TRUE(b->onDown());
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    Still();
    // Finger 1 has not been lifted, so the button's release can only come from the change of
    // state.
    system->Step();
    EXPECT_TRUE(b->up());
    EXPECT_FALSE(b->down());
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);

    // A control that missed its finger's end: the empty screen resets it and the registry.
    auto* c = Make<Mobile_Button>(200, 0, 100, 100);
    system->_controls = {b};
    Input([](auto& s) { s.TouchDown(2, {250, 50}); });
    c->UpdateControl();
    ASSERT_TRUE(c->touched());
    // The second button is not updated in the frame where its finger lifts, so it never sees the
    // release and has to be cleaned up by the system's Step.
    Input([](auto& s) { s.TouchUp(2, {250, 50}); });
    Still();
    system->_controls = {b, c};
    system->Step();
    EXPECT_FALSE(c->touched());
    EXPECT_FALSE(MobileControl::FingerIDInUse(c->currentTouchIndex()));
}

TEST_F(MobileControlsTest, AMultiButtonPressesItsMembersWithOneFinger) {
    auto* multi = Make<Mobile_ButtonMulti>(0, 0, 100, 100);
    // The member lies far from the touch at (50, 50), so it can only be pressed through the multi
    // button.
    auto* member = Make<Mobile_Button>(500, 500, 10, 10);
    multi->_multihitButtons = {member};
    Input([](auto& s) { s.TouchDown(1, {50, 50}); });
    multi->UpdateControl();
    EXPECT_TRUE(multi->onDown());
    EXPECT_TRUE(member->onDown());
    EXPECT_EQ(member->currentTouchIndex(), multi->currentTouchIndex());
    Input([](auto& s) { s.TouchUp(1, {50, 50}); });
    multi->UpdateControl();
    EXPECT_TRUE(multi->onUp());
    // The release is passed on as well; otherwise the member would hold on to a finger that is
    // gone.
    EXPECT_FALSE(member->touched());
}

// Where the finger slides to, and the axis expected before it is limited to length one.
struct StickCase {
    glm::vec2 touch;
    glm::vec2 axis;
};

TEST_F(MobileControlsTest, ThumbstickMapsTheFingerToAnAxisNoLongerThanOne) {
    const StickCase cases[] = {
        {{200, 100}, {1, 0}},                      // right edge
        {{100, 100}, {0, 0}},                      // centre
        {{0, 150}, {-1, 0.5f}},                    // left edge, up: longer than 1
        {{300, 300}, {0.70710678f, 0.70710678f}},  // past the corner
    };
    for (const auto& c : cases) {
        auto* stick = Make<Mobile_Thumbstick>(0, 0, 200, 200);
        Input([](auto& s) { s.TouchDown(1, {100, 100}); });
        stick->UpdateControl();
        Input([&](auto& s) { s.TouchMove(1, c.touch); });
        stick->UpdateControl();
        glm::vec2 want = c.axis;
        // The left edge case is the one this shortens: (-1, 0.5) has length 1.118 and becomes
        // about (-0.894, 0.447).
        if (glm::length(want) > 1.0f) want = glm::normalize(want);
        EXPECT_NEAR(stick->axisValue.x, want.x, 1e-4f) << c.touch.x << "," << c.touch.y;
        EXPECT_NEAR(stick->axisValue.y, want.y, 1e-4f) << c.touch.x << "," << c.touch.y;
        Input([&](auto& s) { s.TouchUp(1, c.touch); });
        stick->UpdateControl();
        // Letting go must bring the axis back to exactly zero, or the player would keep walking.
        EXPECT_EQ(stick->axisValue, glm::vec2(0.0f));
        Still();
        MobileControl::ClearAllFingerIDs();
    }
}

TEST_F(MobileControlsTest, LookPadScalesBySensitivityAndFrameTime) {
    EXPECT_NEAR(Mobile_Trackpad::LookValue({100, 0}, 1000, 0.5f, 0.02f).x, 62.625f, 1e-3f);
    // A frame of zero length must give no look motion at all.
    EXPECT_EQ(Mobile_Trackpad::LookValue({100, 0}, 1000, 0.5f, 0.0f), glm::vec2(0.0f));

    // The first two frames of a touch give no motion.
    auto* pad = Make<Mobile_Trackpad>(0, 0, 1000, 1000);
    Input([](auto& s) { s.TouchDown(1, {100, 100}); });
    pad->UpdateControl();
    Input([](auto& s) { s.TouchMove(1, {150, 100}); });
    pad->UpdateControl();
    // The finger has already moved 50 pixels, yet the pad must still read zero. The same move in
    // the next frame is the first to count.
    EXPECT_EQ(pad->axisValue, glm::vec2(0.0f));
    Input([](auto& s) { s.TouchMove(1, {200, 100}); });
    pad->UpdateControl();
    EXPECT_GT(pad->axisValue.x, 0.0f);
}

// A way of touching the area and the number of tap events it should raise.
struct TapCase {
    const char* name;
    int frames;  // held for this many frames at 60 per second
    bool cancel;
    bool onButton;  // begins on a button inside the area
    int events;
};

TEST_F(MobileControlsTest, TapAreaRaisesShortTapsThatNoControlTook) {
    const TapCase cases[] = {
        {"tap 0.1 s", 6, false, false, 1},
        {"hold 0.3 s", 18, false, false, 0},
        {"cancelled", 6, true, false, 0},
        {"on a button", 6, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cast = Make<Mobile_Fingercast>(0, 0, 1000, 1000);
        auto* button = Make<Mobile_Button>(0, 0, 100, 100);
        cast->_timeThreshold = 0.2f;
        int events = 0;
        glm::vec2 at{-1.0f};
        cast->raycastEvent.AddListener(Vector2Event::Bind(cast, &events, [&](glm::vec2 p) {
            ++events;
            at = p;
        }));
        const glm::vec2 p = c.onButton ? glm::vec2(50, 50) : glm::vec2(500, 500);
        Input([&](auto& s) { s.TouchDown(1, p); });
        // The button is updated first, so it can claim a finger at (50, 50) before the tap area,
        // which covers the same place, looks at it.
        Evaluate({button, cast});
        // Six frames make 0.1 s, under the 0.2 s threshold, and eighteen make 0.3 s, over it.
        // Neither is close enough for one extra frame to change the outcome.
        for (int i = 0; i < c.frames; ++i) {
            Still();
            Evaluate({button, cast});
        }
        Input([&](auto& s) { s.TouchUp(1, p, c.cancel); });
        Evaluate({button, cast});
        EXPECT_EQ(events, c.events);
        if (c.events) {
            EXPECT_EQ(at, p);
        }
        Still();
        MobileControl::ClearAllFingerIDs();
        // The listener refers to this iteration's locals, so the tap area that holds it is
        // destroyed before they go out of scope.
        engine::Object::DestroyImmediate(cast->gameObject());
        engine::Object::DestroyImmediate(button->gameObject());
    }
}

TEST_F(MobileControlsTest, ATapWhileAnotherFingerRestsAgesOnce) {
    auto* cast = Make<Mobile_Fingercast>(0, 0, 1000, 1000);
    cast->_timeThreshold = 0.2f;
    int events = 0;
    cast->raycastEvent.AddListener(Vector2Event::Bind(cast, &events, [&](glm::vec2) { ++events; }));
    // A walking finger, taken by the stick, rests for the whole tap.
    auto* stick = Make<Mobile_Thumbstick>(0, 0, 100, 100);
    Input([](auto& s) {
        s.TouchDown(9, {10, 10});
        s.TouchDown(1, {500, 500});
    });
    // Finger 9 is inside both rectangles, so the stick has to be updated first to take it from the
    // tap area.
    Evaluate({stick, cast});
    for (int i = 0; i < 7; ++i) {  // 0.117 s: aged twice it would pass the threshold
        Still();
        Evaluate({stick, cast});
    }
    ASSERT_TRUE(stick->down());
    Input([](auto& s) { s.TouchUp(1, {500, 500}); });
    Evaluate({stick, cast});
    // Aged once per frame the tap lasts about 0.117 s and counts; aged once per finger it would
    // reach 0.233 s and be lost.
    EXPECT_EQ(events, 1);
}

// The player's situation, followed by the two group flags expected for it.
struct GroupCase {
    const char* name;
    bool hiding, hasTool, equipped, holding, cupcake, map;
    bool free, armed;
};

// Free needs a player who is neither hiding nor holding something; armed needs an equipped module
// on top of that.
TEST(MobileControlSystemGroups, FollowThePlayersSituation) {
    const GroupCase cases[] = {
        {"free, module equipped", false, true, true, false, false, false, true, true},
        {"hiding", true, true, true, false, false, false, false, false},
        {"no module equipped", false, true, false, false, false, false, true, false},
        {"holding", false, true, true, true, false, false, false, false},
        {"cupcake owned", false, true, true, false, true, false, true, true},
        {"map owned while hiding", true, true, true, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = MobileControlSystem::Evaluate(c.hiding, c.hasTool, c.equipped, c.holding, c.cupcake, c.map);
        EXPECT_EQ(s.free, c.free);
        EXPECT_EQ(s.armed, c.armed);
        // The cupcake is compared only together with free, so the table leaves open what
        // ownsCupcake says while the player is hiding or holding. Owning the map is reported even
        // while hiding.
        EXPECT_EQ(s.free && s.ownsCupcake, c.cupcake && c.free);
        EXPECT_EQ(s.ownsMap, c.map);
    }
}

}  // namespace
