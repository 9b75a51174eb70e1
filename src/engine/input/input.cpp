/*
 * Forwards each query to whichever InputState is current at the time of the call, so nothing about
 * the frame is kept here. Queries by name first go through a lookup: key names become a KeyCode,
 * while axis and button names are compared with a few fixed strings. The one piece of shared state
 * is the set of names already reported, which keeps a query repeated every frame from filling the
 * log.
 */
#include "engine/input/input.h"

#include <set>
#include <string>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/input/input_state.h"

namespace engine {
namespace {

// Keys, axes and buttons share this set. Key names go in as given, axes and buttons with a prefix,
// so "Jump" asked for as a key and as a button is reported once for each.
std::set<std::string>& ReportedNames() {
    static std::set<std::string> names;
    return names;
}
const StaticResetRegistrar g_reset("Input", [] { ReportedNames().clear(); });

// The insert succeeds only the first time, and that decides whether to log. The spelling is stored
// unchanged, so "foo" and "Foo" are reported separately.
KeyCode Lookup(std::string_view name) {
    KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None && ReportedNames().insert(std::string(name)).second)
        Log::Error("Input Key named: {} is unknown", name);
    return k;
}

// Opposite keys cancel out: A with D gives 1 - 1 = 0. Two keys for the same side still count once,
// so D with the right arrow gives 1, not 2.
float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    auto& s = InputState::Current();
    float v = 0.0f;
    if (s.GetKey(pos1) || s.GetKey(pos2)) v += 1.0f;
    if (s.GetKey(neg1) || s.GetKey(neg2)) v -= 1.0f;
    return v;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return InputState::Current().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return InputState::Current().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return InputState::Current().GetKeyUp(key);
}
bool Input::GetKey(std::string_view name) {
    return GetKey(Lookup(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(Lookup(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(Lookup(name));
}
bool Input::anyKey() {
    return InputState::Current().anyKey();
}
bool Input::anyKeyDown() {
    return InputState::Current().anyKeyDown();
}

glm::vec2 Input::mousePosition() {
    return InputState::Current().mousePosition();
}
glm::vec2 Input::mouseDelta() {
    return InputState::Current().mouseDelta();
}
glm::vec2 Input::mouseScrollDelta() {
    return InputState::Current().mouseScrollDelta();
}
bool Input::GetMouseButton(int button) {
    return InputState::Current().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return InputState::Current().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return InputState::Current().GetMouseButtonUp(button);
}

float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

// Names must match exactly, case and spaces included, unlike key names. A mouse move of 20 pixels
// to the right reads as 2.0 on "Mouse X".
float Input::GetAxisRaw(std::string_view name) {
    auto& s = InputState::Current();
    if (name == "Horizontal") return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical") return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    if (name == "Mouse X") return s.mouseDelta().x * 0.1f;
    if (name == "Mouse Y") return s.mouseDelta().y * 0.1f;
    if (name == "Mouse ScrollWheel") return s.mouseScrollDelta().y * 0.1f;
    if (ReportedNames().insert("axis:" + std::string(name)).second)
        Log::Error("Input Axis {} is not setup.", name);
    return 0.0f;
}

bool Input::GetButton(std::string_view name) {
    if (name == "Fire3") return GetKey(KeyCode::LeftShift);
    if (ReportedNames().insert("button:" + std::string(name)).second)
        Log::Error("Input Button {} is not setup.", name);
    return false;
}

// The list is rebuilt in InputState::FinishFrame, so a source asking during its Poll still sees
// the previous frame's touches.
int Input::touchCount() {
    return static_cast<int>(InputState::Current().touches().size());
}

Touch Input::GetTouch(int index) {
    auto& t = InputState::Current().touches();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. This
    // error is logged on every bad call, not once.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch: index {} out of range ({} touches)", index, t.size());
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

bool Input::touchSupported() {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0;
}
bool Input::mouseAsTouch() {
    return InputState::Current().mouseAsTouch();
}
void Input::setMouseAsTouch(bool on) {
    InputState::Current().SetMouseAsTouch(on);
}

// The reference points into the current state, whose text is cleared when its next frame begins;
// copy the string to keep it longer.
const std::string& Input::inputString() {
    return InputState::Current().inputString();
}

void Input::StartTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}
void Input::StopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace engine
