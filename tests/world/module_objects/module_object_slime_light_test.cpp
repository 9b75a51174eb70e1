/*
 * Checks hidden messages that become visible while a light beam touches them, and what they say.
 * Light is called by hand once per frame to stand for the beam, and the opacity is compared at
 * chosen times through the fade-in, the half second of staying lit and the fade-out. The content
 * comes from DoorCodes, which may be generated before or after a message wakes, so the
 * parameterised tests run both orders. A message with a bad door number or no splat panes is
 * unusable and must ignore the beam.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "world/doors/door_codes.h"
#include "world/module_objects/module_object_fixture.h"
#include "world/module_objects/module_object_slime_light.h"
#include "world/puzzles/wire_box_symbol_database.h"

namespace {

class SlimeLightMessageTest : public quarb_test::ModuleObjectFixture {
  protected:
    // Built inactive and woken with its fields set, as a scene file would: a text and an image
    // under the group, and the game's symbol database.
    ModuleObject_SlimeLight* Message(float fadeIn = 0.4f, HiddenMessageType type = HiddenMessageType::joke,
                                     int door = 0, bool splat = true) {
        auto* go = Object("Message");
        // Inactive until the last field is set, since waking reads the type, the door number and
        // the references.
        go->SetActive(false);
        auto* m = go->AddComponent<ModuleObject_SlimeLight>();
        m->_group = Object("Group")->AddComponent<engine::ui::CanvasGroup>();
        m->_text = Child(m->_group->gameObject(), "Text")->AddComponent<engine::ui::Text>();
        m->_image = Child(m->_group->gameObject(), "Image")->AddComponent<engine::ui::Image>();
        m->_symbolDatabase = Symbols();
        // Leaving the panes out is how a test builds an unusable message.
        if (splat) m->_splatPanes = {Object("Splat")};
        m->_messageType = type;
        m->_doorIndex = door;
        m->_timeToFadeIn = fadeIn;
        m->_timeToFadeOut = 0.4f;
        go->SetActive(true);
        return m;
    }
    engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        auto* go = Object(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    WireBox_SymbolDatabase* Symbols() {
        return eng().assets().Find<WireBox_SymbolDatabase>("assets/puzzles/wire_box_symbol_database.json");
    }
};

TEST_F(SlimeLightMessageTest, ASweepFadesInAndOutHalfASecondLater) {
    auto* m = Message();
    Frames(1);
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
    // 0.2 s of a 0.4 s fade-in gives an opacity of 0.5. The tolerance of 0.05 allows for about a
    // frame's step, 1/24 of the fade.
    ForSeconds(0.2f, [&] { m->Light(); });
    EXPECT_NEAR(m->opacity(), 0.5f, 0.05f);
    // The beam is gone, yet the fade-in runs on to its end: 0.2 + 0.25 = 0.45 s is past the 0.4 s
    // it needs.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(m->opacity(), 1.0f);
    EXPECT_TRUE(m->fadeInComplete());
    Seconds(0.2f);  // 0.45 s after the last touch: still lit
    EXPECT_FLOAT_EQ(m->opacity(), 1.0f);
    Seconds(0.1f);  // 0.55 s: fading out
    EXPECT_LT(m->opacity(), 1.0f);
    // This is 0.95 s after the last touch. The wait of 0.5 s and the fade-out of 0.4 s end at 0.9
    // s, so the message is fully dark again.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
}

TEST_F(SlimeLightMessageTest, AFadeInLongerThanTheStayLitWaitFadesOutWhenItEnds) {
    auto* m = Message(1.0f);
    Frames(1);
    // A single touch starts a fade-in of 1 s, so the half-second wait runs out while it is still
    // rising. The fade-out has to start when the fade-in ends, or the message would stay lit for
    // good.
    m->Light();
    Seconds(1.1f);
    EXPECT_TRUE(m->fading());  // the fade-out the beam-less end started
    // By now 1.6 s have passed, against 1.0 s of fade-in and 0.4 s of fade-out.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
}

TEST_F(SlimeLightMessageTest, ABadDoorNumberOrNoSplatKeepsItHidden) {
    // Door numbers index the generated codes from 0, and 5 is out of range for a pin code.
    auto* bad = Message(0.4f, HiddenMessageType::pinCode, 5);
    auto* bare = Message(0.4f, HiddenMessageType::joke, 0, false);
    Frames(1);
    for (auto* m : {bad, bare}) {
        EXPECT_FALSE(m->usable());
        m->Light();
        // A working message would be at about half opacity after this long, so zero shows that the
        // touch was ignored.
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
    }
}
struct SetCodeCase {
    const char* name;
    HiddenMessageType type;
    int door;
    bool codesFirst;  // generated before the message wakes
};

// Inherits the message builder and adds the parameter, so the cases share one test body.
class SlimeLightSetCodeTest : public SlimeLightMessageTest,
                              public ::testing::WithParamInterface<SetCodeCase> {};

TEST_P(SlimeLightSetCodeTest, ShowsItsDoorsCodeSymbolOrJoke) {
    const auto& c = GetParam();
    // Codes that already exist must be read as the message wakes. In the other order the message
    // wakes without them and has to fill itself in when they are generated.
    if (c.codesFirst) DoorCodes::GenerateDoorCodes();
    auto* m = Message(0.4f, c.type, c.door);
    Frames(1);
    if (!c.codesFirst) DoorCodes::GenerateDoorCodes();
    Frames(1);
    // Stops here if the message was refused, before the content checks below.
    ASSERT_TRUE(m->usable());
    auto* text = m->_text.get();
    auto* image = m->_image.get();
    switch (c.type) {
        case HiddenMessageType::pinCode: {
            // The entry is dereferenced, so the codes must have been generated by this point,
            // which both orders ensure.
            const auto& code = *DoorCodes::doorCodes()[static_cast<size_t>(c.door)];
            EXPECT_EQ(text->text, code.idLetter + code.code);
            // The id letter and the code make five characters together, so a missing letter or a
            // shortened code is caught even if both sides agree.
            EXPECT_EQ(text->text.size(), 5u);
            EXPECT_EQ(m->_hiddenMessage.get(), text->gameObject());
            EXPECT_TRUE(text->gameObject()->activeSelf());
            EXPECT_FALSE(image->gameObject()->activeSelf());
            break;
        }
        case HiddenMessageType::symbol: {
            const int wire = DoorCodes::wireCodes()[static_cast<size_t>(c.door)];
            EXPECT_TRUE(text->text.empty());
            // Asserted first because two null sprites would compare equal below and hide a failed
            // lookup.
            ASSERT_TRUE(image->sprite);
            EXPECT_EQ(image->sprite, Symbols()->ReturnSymbol(c.door, wire));
            // The element that carries the content becomes _hiddenMessage and is the active one,
            // while the other is switched off.
            EXPECT_EQ(m->_hiddenMessage.get(), image->gameObject());
            EXPECT_TRUE(image->gameObject()->activeSelf());
            EXPECT_FALSE(text->gameObject()->activeSelf());
            break;
        }
        case HiddenMessageType::joke:
            // Nothing carries it until the editor names the element.
            EXPECT_EQ(text->text, "Insert Joke Here");
            EXPECT_FALSE(text->gameObject()->activeSelf());
            break;
    }
    // Still invisible until the beam touches it.
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
}

// Pin codes and symbols run in both orders with different doors, so a message that showed a fixed
// door's entry would fail. The joke does not depend on a door and runs once.
INSTANTIATE_TEST_SUITE_P(
    Messages, SlimeLightSetCodeTest,
    ::testing::Values(SetCodeCase{"PinAfterWake", HiddenMessageType::pinCode, 3, false},
                      SetCodeCase{"PinBeforeWake", HiddenMessageType::pinCode, 0, true},
                      SetCodeCase{"SymbolAfterWake", HiddenMessageType::symbol, 4, false},
                      SetCodeCase{"SymbolBeforeWake", HiddenMessageType::symbol, 1, true},
                      SetCodeCase{"Joke", HiddenMessageType::joke, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlimeLightMessageTest, ARefusedDoorIsLoggedOnceAndADestroyedMessageStopsListening) {
    engine::Log::StartCapture();
    // Door 7 is out of range for symbols, so this message is refused when it wakes.
    auto* bad = Message(0.4f, HiddenMessageType::symbol, 7);
    auto* gone = Message(0.4f, HiddenMessageType::pinCode, 2);
    Frames(1);
    // Destroyed after waking but before the codes exist. If it were still listening, generating
    // them would call into a freed object.
    engine::GameObject::Destroy(gone->gameObject());
    Frames(1);
    DoorCodes::GenerateDoorCodes();
    Frames(1);
    // Logged at waking and not again when the codes arrive.
    EXPECT_EQ(engine::Log::CapturedCount("_doorIndex 7"), 1);
    // The refused number must not be passed on to the wire code lookup, which would add a
    // complaint of its own.
    EXPECT_EQ(engine::Log::CapturedCount("wire door number 7"), 0);
    engine::Log::StopCapture();
    EXPECT_FALSE(bad->usable());
    // The arrival of the codes must not make the message usable, so the beam still has no effect.
    bad->Light();
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(bad->opacity(), 0.0f);
}

}  // namespace
