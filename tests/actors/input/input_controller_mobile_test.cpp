/*
 * Plays scripted touch phases on shared mobile buttons and checks which edges the phone and the
 * editor controller pass on to the character input. The fixture wires both controllers to one
 * input system and one set of controls. A table of cases then sets a touch phase, calls
 * UpdateInput by hand and reads the input back as one letter per step. Because the input system is
 * shared, each case has to leave its button at rest for the next. The trackpad's scale is checked
 * separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/input/input_controller_character_editor.h"
#include "actors/input/input_controller_character_mobile.h"
#include "actors/input/input_system_character.h"
#include "actors/touch/mobile_button.h"
#include "actors/touch/mobile_trackpad.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

using Orvak::Common::Input::InputButton;

// The character input with both controllers over touch controls whose flags the test sets, as
// the touch system leaves them after each frame.
class CharacterControllersTest : public quarb_test::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        auto* go = engine::GameObject::Create("Input");
        system = go->AddComponent<InputSystem_Character>();
        mobile = go->AddComponent<InputController_Character_Mobile>();
        editor = go->AddComponent<InputController_Character_Editor>();
        mobile->_inputSystem_Character = system;
        editor->_inputSystem_Character = system;
        // The list holds the addresses of the fixture's fields, so the loop fills the fields
        // themselves. Only the first pair spells out its type; it fixes the element type for the
        // braces that follow.
        for (auto [button, name] : {std::pair{&use, "Use"},
                                    {&swap, "Swap"},
                                    {&drop, "Drop"},
                                    {&pause, "Pause"},
                                    {&inventory, "Inventory"},
                                    {&cupcake, "Cupcake"}})
            *button = Make<Mobile_Button>(name);
        trackpad = Make<Mobile_Trackpad>("CameraTrackpad");
        // Both controllers get the same touch controls, so a phase set on a button is seen by
        // whichever controller the test updates.
        for (auto* c : {&mobile->controls, &editor->controls}) {
            c->cameraTrackpad = trackpad;
            c->useModuleButton = use;
            c->swapModuleButton = swap;
            c->dropModuleButton = drop;
            c->pauseModuleButton = pause;
            c->inventoryModuleButton = inventory;
            c->dropCupCakeButton = cupcake;
        }
        Frames(1);  // the input system makes its axes and buttons
    }
    template <class T>
    static T* Make(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // The edges are asked before down(), so a frame in which onDown and down both hold reads D and
    // not d.
    static std::string Flags(const InputButton& b) {
        if (b.onDown()) return "D";
        if (b.onUp()) return "U";
        return b.down() ? "d" : "-";
    }

    InputSystem_Character* system = nullptr;
    InputController_Character_Mobile* mobile = nullptr;
    InputController_Character_Editor* editor = nullptr;
    Mobile_Trackpad* trackpad = nullptr;
    Mobile_Button* use = nullptr;
    Mobile_Button* swap = nullptr;
    Mobile_Button* drop = nullptr;
    Mobile_Button* pause = nullptr;
    Mobile_Button* inventory = nullptr;
    Mobile_Button* cupcake = nullptr;
};

// The phase a finger leaves a button in for one frame; the switch in the test turns each value
// into the button's call of that name.
enum class Touch { OnDown, Down, OnUp, Up };

// The letter at a given place in `expected` is read after the phase at the same place in `frames`,
// so the two lists must have the same length.
struct EdgeCase {
    const char* name;
    bool phone;
    // Pointers to members let the table name a button and an input without an object; the test
    // applies them to the fixture and to the system.
    Mobile_Button* CharacterControllersTest::*button;
    InputButton InputSystem_Character::*input;
    std::vector<Touch> frames;
    std::vector<std::string> expected;  // D onDown, d held, U onUp, - up
};

// Two behaviours are told apart. The phone's swap follows the finger, so a long hold reads D d d U
// -. The phone's pause and the editor's buttons give a pulse: D in the frame that triggers it and
// U in the next, even if the finger stays down. The editor's cupcake starts its pulse on release,
// its swap and drop on press.
TEST_F(CharacterControllersTest, TouchButtonsReachTheInputAsOneFrameEdges) {
    using T = Touch;
    using F = CharacterControllersTest;
    using S = InputSystem_Character;
    const EdgeCase cases[] = {
        {"phone: a held swap",
         true,
         &F::swap,
         &S::swapModule,
         {T::OnDown, T::Down, T::Down, T::OnUp, T::Up},
         {"D", "d", "d", "U", "-"}},
        {"phone: a pause tap", true, &F::pause, &S::pause, {T::OnDown, T::OnUp, T::Up}, {"D", "U", "-"}},
        {"phone: a held pause pulses once",
         true,
         &F::pause,
         &S::pause,
         {T::OnDown, T::Down, T::Down},
         {"D", "U", "-"}},
        {"editor: the cupcake on release",
         false,
         &F::cupcake,
         &S::dropCupCake,
         {T::OnDown, T::Down, T::OnUp, T::Up},
         {"-", "-", "D", "U"}},
        {"editor: the swap on press",
         false,
         &F::swap,
         &S::swapModule,
         {T::OnDown, T::Down, T::OnUp},
         {"D", "U", "-"}},
        {"editor: the drop on press", false, &F::drop, &S::dropModule, {T::OnDown, T::Down}, {"D", "U"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives the conditional a base pointer, to which the other controller converts;
        // without it the two branches would have unrelated pointer types.
        Orvak::Common::Input::InputController* controller =
            c.phone ? static_cast<decltype(controller)>(mobile) : editor;
        std::vector<std::string> seen;
        for (Touch t : c.frames) {
            Mobile_Button* b = this->*c.button;
            switch (t) {
                case T::OnDown:
                    b->OnDown();
                    break;
                case T::Down:
                    b->Down();
                    break;
                case T::OnUp:
                    b->OnUp();
                    break;
                case T::Up:
                    b->Up();
                    break;
            }
            // The input changes only when the controller reads the button, so the order is phase,
            // update, then flags.
            controller->UpdateInput();
            seen.push_back(Flags(system->*c.input));
            if (c.phone) {
                // Interaction and jumping come from taps on the phone, never from its controller.
                EXPECT_EQ(Flags(system->interact), "-");
                EXPECT_EQ(Flags(system->jump), "-");
            }
        }
        EXPECT_EQ(seen, c.expected);
        (this->*c.button)->Up();
        // Two updates with the finger up let a leftover edge pass, such as the U that ends the
        // cupcake case, so the next case starts from a resting input.
        controller->UpdateInput();
        controller->UpdateInput();
    }
}

// A quarter of (8, -4) is (2, -1), expected in both the raw and the processed axis. These values
// are exact in binary, so plain equality works.
TEST_F(CharacterControllersTest, ThePhoneLooksAtAQuarterOfTheTrackpad) {
    trackpad->axisValue = {8.0f, -4.0f};
    mobile->UpdateInput();
    EXPECT_EQ(system->cameraAxis.axis(), glm::vec2(2.0f, -1.0f));
    EXPECT_EQ(system->cameraAxis.axisRaw(), glm::vec2(2.0f, -1.0f));
}

}  // namespace
