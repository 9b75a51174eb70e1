/*
 * Checks the path from raw input to the character's axes and buttons, and the lock state of the
 * cursor. The axis cases set raw values directly. The editor controller tests spawn a player, feed
 * a scripted device to the input manager and step frames, so the waits in the scripts and the
 * frame counts in the tests must match. The cursor test uses the same fixture but runs the cursor
 * routine as a coroutine.
 */
#include <gtest/gtest.h>

#include "actors/input/cursor_control.h"
#include "actors/player/player_fixture.h"
#include "common/spine/application_config_data.h"
#include "engine/input/cursor.h"
#include "engine/input/input_manager.h"
#include "engine/input/scripted_input_source.h"

namespace {

struct AxisCase {
    glm::vec2 raw;
    glm::vec2 move;    // normalised, dead zone 0.1
    glm::vec2 camera;  // not normalised, dead zone 0.1
};

class CharacterAxesTest : public quarb_test::EngineTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(CharacterAxesTest, ClearInputMakesTheTwoAxesAndReleasedButtons) {
    scenes().SetActiveScene(scenes().CreateScene("Test"));
    auto* s = engine::GameObject::Create("Input")->AddComponent<InputSystem_Character>();
    s->moveAxis.setAxisRaw(GetParam().raw);
    s->cameraAxis.setAxisRaw(GetParam().raw);
    // A move of (3, 4) has length 5 and becomes (0.6, 0.8), while the camera keeps (3, 4).
    EXPECT_NEAR(glm::distance(s->moveAxis.axis(), GetParam().move), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(s->cameraAxis.axis(), GetParam().camera), 0.0f, 1e-5f);
    for (auto* b : {&s->interact, &s->jump, &s->pause, &s->inventory, &s->useModule, &s->swapModule,
                    &s->dropModule, &s->dropCupCake}) {
        EXPECT_TRUE(b->up());
        EXPECT_FALSE(b->down() || b->onDown() || b->onUp());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, CharacterAxesTest,
                         ::testing::Values(AxisCase{{3, 4}, {0.6f, 0.8f}, {3, 4}},
                                           AxisCase{{0.05f, 0.05f}, {0, 0}, {0, 0}},
                                           AxisCase{{0.1f, 0}, {0.1f, 0}, {0.1f, 0}},
                                           AxisCase{{0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}}));

class EditorControllerTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto manager = std::make_unique<engine::InputManager>();
        // The plain pointer is taken before ownership moves to the engine, so tests can still add
        // sources.
        inputManager = manager.get();
        eng().AddSubsystem(std::move(manager));
        Floor();
        Spawn();
        player->GetComponent<InputController_Character_Editor>()->setEnabled(true);
    }
    void Script(const std::string& text) {
        auto s = engine::ScriptedInputSource::FromText(text, "test.script");
        ASSERT_TRUE(s.ok()) << s.error();
        inputManager->AddSource(std::move(*s));
    }
    engine::InputManager* inputManager = nullptr;
};

TEST_F(EditorControllerTest, KeysAndMouseFillTheCharacterInput) {
    Script("press w\npress d\npress f\nlook 10 -5\nwait 5\nrelease w\nrelease d\nrelease f\n");
    Frames(1);
    // W and D together make (1, 1), which normalising brings to about 0.707 on both axes.
    EXPECT_NEAR(system->moveAxis.x(), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(system->moveAxis.y(), std::sqrt(0.5f), 1e-4f);
    // A look of 10 gives 1.0 and -5 gives -0.5, a factor of 0.1.
    EXPECT_NEAR(system->cameraAxis.x(), 1.0f, 1e-4f);
    EXPECT_NEAR(system->cameraAxis.y(), -0.5f, 1e-4f);
    // A fresh camera axis has a dead zone of 0.1, which would swallow small mouse steps; under
    // this controller it is 0.
    EXPECT_FLOAT_EQ(system->cameraAxis.deadzone(), 0.0f);
    EXPECT_TRUE(system->useModule.onDown());
    Frames(1);
    EXPECT_TRUE(system->useModule.down());
    EXPECT_FALSE(system->useModule.onDown());
    EXPECT_EQ(system->cameraAxis.axis(), glm::vec2(0.0f));  // the mouse stopped
    Frames(10);
    EXPECT_EQ(system->moveAxis.axis(), glm::vec2(0.0f));
    EXPECT_TRUE(system->useModule.up());
}

using Button = Orvak::Common::Input::InputButton InputSystem_Character::*;

struct KeyCase {
    const char* key;
    Button button;
    bool held;  // follows the key while it is down, rather than pulsing on the press
};

class EditorKeyTest : public EditorControllerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeyTest, HeldKeysHoldTheirButtonAndPressedKeysPulseIt) {
    const auto& c = GetParam();
    Script(std::string("hold ") + c.key + " 3\n");
    auto& b = system->*c.button;
    Frames(1);
    EXPECT_TRUE(b.onDown());
    Frames(1);
    // In the second of the key's three frames a held button is still down, while a pulsed one is
    // already reporting its release.
    EXPECT_EQ(b.down(), c.held);
    EXPECT_EQ(b.onUp(), !c.held);
    Frames(2);
    EXPECT_TRUE(b.up());
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyTest,
                         ::testing::Values(KeyCase{"f", &InputSystem_Character::useModule, true},
                                           KeyCase{"space", &InputSystem_Character::jump, true},
                                           KeyCase{"e", &InputSystem_Character::interact, true},
                                           KeyCase{"q", &InputSystem_Character::swapModule, false},
                                           KeyCase{"x", &InputSystem_Character::dropModule, false},
                                           KeyCase{"c", &InputSystem_Character::dropCupCake, false},
                                           KeyCase{"escape", &InputSystem_Character::pause, false},
                                           KeyCase{"i", &InputSystem_Character::inventory, false}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(EditorControllerTest, WithoutADeviceTheControllerLeavesTheInputAlone) {
    // Without the device data the held key must not overwrite the 0.7 set beforehand.
    system->deviceIndexPair.inputDeviceData = nullptr;
    system->moveAxis.setAxisRaw({0.0f, 0.7f});
    Script("hold s 2\n");
    Frames(1);
    EXPECT_NEAR(system->moveAxis.y(), 0.7f, 1e-5f);
}

TEST_F(EditorControllerTest, CursorIsLockedWhenConfiguredAndF12TogglesIt) {
    // The locked states expected below depend on this setting, so the test stops here without it.
    ASSERT_TRUE(ApplicationConfigData::instance()->lockCursor);
    CursorControl::HideCursor();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());
    player->GetComponent<Actor>()->StartCoroutine(CursorControl::CursorRoutine());
    Script("key f12\nwait 2\nkey f12\n");
    // These two frames cover the first F12 press, and the three further down cover the second.
    Frames(2);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());
    Frames(3);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());
}

}  // namespace
