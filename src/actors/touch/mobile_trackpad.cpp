/*
 * Compares the finger's position with the one stored a frame earlier and turns the difference into
 * axisValue. OnDown starts a short countdown, UpdateControl lowers it, and EvaluateInput measures
 * motion only once it has run out.
 */
#include "actors/touch/mobile_trackpad.h"

#include "common/utility/extra_math.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/render/screen.h"
#include "systems/settings/settings.h"

ENGINE_REGISTER_TYPE(Mobile_Trackpad);

using Orvak::Common::Utility::ExtraMath;

glm::vec2 Mobile_Trackpad::LookValue(glm::vec2 delta, float screenWidth, float sensitivity, float frameTime) {
    if (frameTime <= 0.0f || screenWidth <= 0.0f) return glm::vec2(0.0f);
    // Dividing by the width makes the same share of any screen count equally. For 10 pixels of
    // 1000, sensitivity 1 and a 0.02 s frame: 0.01 * 500 / 0.02 * 0.05 = 12.5.
    return delta / screenWidth * ExtraMath::Map(sensitivity, 0.0f, 1.0f, 1.0f, 500.0f) / frameTime * 0.05f;
}

bool Mobile_Trackpad::CanAcceptInput() {
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam &&
           MobileControl::CanAcceptInput();
}

void Mobile_Trackpad::UpdateControl() {
    if (_inputBuffer > 0) --_inputBuffer;
    MobileControl::UpdateControl();
}

void Mobile_Trackpad::OnDown() {
    MobileControl::OnDown();
    _inputBuffer = 2;
    _prevPos = _touchPos;
}

void Mobile_Trackpad::EvaluateInput() {
    MobileControl::EvaluateInput();
    if (!down()) return;
    if (_inputBuffer <= 0)
        axisValue = LookValue(_touchPos - _prevPos, static_cast<float>(engine::Screen::width()),
                              Settings::data.sensitivity, engine::Time::deltaTime());
    // Stored during the countdown too, so the first measured motion spans one frame and not the
    // whole wait.
    _prevPos = _touchPos;
}

void Mobile_Trackpad::ResetInput() {
    MobileControl::ResetInput();
    axisValue = glm::vec2(0.0f);
}
