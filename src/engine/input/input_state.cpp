/*
 * Turns the events written by sources into a per-frame picture of keys, buttons, pointer, text and
 * touches. A frame runs in a fixed order: BeginFrame drops what belonged to the last one, the
 * setters record events, and FinishFrame adds the mouse's finger and publishes the touch list.
 * Held flags and positions carry over between frames, while edges and deltas do not. Fingers are
 * tracked privately with their phases, and readers see only the Touch copies made from them.
 */
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/input/cursor.h"

namespace engine {
namespace {
// Not owned: whoever sets it must clear it before the state is destroyed.
InputState* g_current = nullptr;
}  // namespace

// Callers always get a usable object. Settings written to the idle state stay there and do not
// pass to a state made current later.
InputState& InputState::Current() {
    static InputState idle;
    return g_current ? *g_current : idle;
}

void InputState::SetCurrent(InputState* state) {
    g_current = state;
}

void InputState::BeginFrame(float deltaTime) {
    deltaTime_ = deltaTime;
    down_.fill(false);
    up_.fill(false);
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    mouseDelta_ = glm::vec2(0.0f);
    scroll_ = glm::vec2(0.0f);
    text_.clear();
    // An ended finger is kept for the one frame that reports it and removed here at the start of
    // the next.
    std::erase_if(fingers_, [](const Finger& f) {
        return (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled) && !f.endPending;
    });
    for (auto& f : fingers_) {
        // A tap that starts and stops in frame 5 reads Began in 5, becomes Ended here for frame 6
        // and is erased at the start of 7. Without the flag, one of the two phases would be lost.
        if (f.endPending) {
            f.endPending = false;
            f.phase = TouchPhase::Ended;
        } else {
            f.phase = TouchPhase::Stationary;
        }
        // The new baseline for this frame's deltaPosition and for deciding whether the finger has
        // moved.
        f.lastPosition = f.position;
    }
}

void InputState::FinishFrame() {
    if (mouseAsTouch_) {
        Finger* m = FindFinger(kMouseFinger);
        bool live = m && m->phase != TouchPhase::Ended && m->phase != TouchPhase::Canceled;
        if (buttonsDown_[0] && !live) {
            // The finger of an earlier click may still be in its ended frame. It goes first, so
            // that FindFinger cannot meet two entries with the mouse's id. The last value of the
            // new finger is true if the button is already up again, which puts its end in the next
            // frame.
            if (m) std::erase_if(fingers_, [](const Finger& f) { return f.sourceId == kMouseFinger; });
            fingers_.push_back(
                {kMouseFinger, 0, mousePosition_, mousePosition_, TouchPhase::Began, !buttons_[0]});
            // Keep the mouse's finger first among fingers with the same start frame.
        } else if (live && m->phase != TouchPhase::Began) {
            // Only the button's final state counts here, so a release and a new press within one
            // frame continue the same touch. A finger canceled by ReleaseAll is not live and keeps
            // its Canceled phase.
            m->position = mousePosition_;
            if (!buttons_[0])
                m->phase = TouchPhase::Ended;
            else if (m->position != m->lastPosition)
                m->phase = TouchPhase::Moved;
        }
    }
    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        // A finger that began and moved in the same frame reports its latest position with no
        // delta. BeginFrame then takes that position as the baseline, so the early motion is not
        // reported later either.
        t.deltaPosition = f.phase == TouchPhase::Began ? glm::vec2(0.0f) : f.position - f.lastPosition;
        t.deltaTime = deltaTime_;
        t.phase = f.phase;
        touches_.push_back(t);
    }
}

// Goes through the normal setters, so that held keys and buttons also give their up edges.
void InputState::ReleaseAll() {
    for (int k = 0; k < kKeys; ++k)
        if (held_[k]) SetKey(static_cast<KeyCode>(k), false);
    for (int b = 0; b < kMouseButtons; ++b)
        if (buttons_[b]) SetMouseButton(b, false);
    for (auto& f : fingers_)
        if (f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) {
            // A finger that began this frame must first be seen as Began, so its end waits for the
            // next BeginFrame, which marks it Ended rather than Canceled.
            if (f.phase == TouchPhase::Began)
                f.endPending = true;
            else
                f.phase = TouchPhase::Canceled;
        }
}

// Mouse key codes are passed on to the button arrays, so a button has one record whichever way it
// is set. Edges come only from a change: a repeated down for a held key adds none, and a press and
// release in one frame leave both edges set with the key up.
void InputState::SetKey(KeyCode key, bool down) {
    int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeys) return;
    int button;
    if (ButtonIndexOf(key, button)) return SetMouseButton(button, down);
    if (down && !held_[k]) down_[k] = true;
    if (!down && held_[k]) up_[k] = true;
    held_[k] = down;
}

void InputState::SetMousePosition(glm::vec2 position) {
    // Several moves in one frame add up: from x 100 to 110 and then 105 gives 10 - 5 = 5.
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}

void InputState::MoveMouse(glm::vec2 delta) {
    mouseDelta_ += delta;
    if (Cursor::lockState() != CursorLockMode::Locked) mousePosition_ += delta;
}

void InputState::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    if (down && !buttons_[button]) buttonsDown_[button] = true;
    if (!down && buttons_[button]) buttonsUp_[button] = true;
    buttons_[button] = down;
}

void InputState::AddScroll(glm::vec2 delta) {
    scroll_ += delta;
}

void InputState::AddText(const std::string& utf8) {
    text_ += utf8;
}

// Gives the lowest free id, so ids are reused: with 1 and 2 in use, once finger 1 has been erased
// the next touch gets 1 again.
int InputState::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used =
            std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == id; });
        // The mouse's finger keeps 0 even between presses, so a real finger never takes it.
        if (id == 0 && mouseAsTouch_) used = true;
        if (!used) return id;
    }
}

InputState::Finger* InputState::FindFinger(int64_t sourceId) {
    for (auto& f : fingers_)
        if (f.sourceId == sourceId) return &f;
    return nullptr;
}

// A second down for a finger that is still live counts as a move. Otherwise the ended entry is
// erased before the new one is built, so FreeFingerId may hand out its id again.
void InputState::TouchDown(int64_t sourceId, glm::vec2 position) {
    if (Finger* f = FindFinger(sourceId);
        f && f->phase != TouchPhase::Ended && f->phase != TouchPhase::Canceled)
        return TouchMove(sourceId, position);
    std::erase_if(fingers_, [&](const Finger& f) { return f.sourceId == sourceId; });
    fingers_.push_back({sourceId, FreeFingerId(), position, position, TouchPhase::Began, false});
}

void InputState::TouchMove(int64_t sourceId, glm::vec2 position) {
    Finger* f = FindFinger(sourceId);
    if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) return;
    f->position = position;
    // Began has to last until the frame is published, so a move in the same frame changes only the
    // position.
    if (f->phase != TouchPhase::Began && f->position != f->lastPosition) f->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int64_t sourceId, glm::vec2 position, bool canceled) {
    Finger* f = FindFinger(sourceId);
    if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) return;
    f->position = position;
    if (f->phase == TouchPhase::Began)
        f->endPending = true;
    else
        f->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Relies on the mouse codes following Mouse0 in sequence. On false, `button` is left unset and
// must not be read.
bool InputState::ButtonIndexOf(KeyCode key, int& button) const {
    int k = static_cast<int>(key);
    int m0 = static_cast<int>(KeyCode::Mouse0);
    if (k < m0 || k >= m0 + kMouseButtons) return false;
    button = k - m0;
    return true;
}

bool InputState::GetKey(KeyCode key) const {
    int b;
    if (ButtonIndexOf(key, b)) return GetMouseButton(b);
    int k = static_cast<int>(key);
    // The range test comes first and guards the array access; a code outside it reads as not held.
    return k > 0 && k < kKeys && held_[k];
}
bool InputState::GetKeyDown(KeyCode key) const {
    int b;
    if (ButtonIndexOf(key, b)) return GetMouseButtonDown(b);
    int k = static_cast<int>(key);
    return k > 0 && k < kKeys && down_[k];
}
bool InputState::GetKeyUp(KeyCode key) const {
    int b;
    if (ButtonIndexOf(key, b)) return GetMouseButtonUp(b);
    int k = static_cast<int>(key);
    return k > 0 && k < kKeys && up_[k];
}
bool InputState::anyKey() const {
    return std::find(held_.begin(), held_.end(), true) != held_.end() ||
           std::find(buttons_.begin(), buttons_.end(), true) != buttons_.end();
}
bool InputState::anyKeyDown() const {
    return std::find(down_.begin(), down_.end(), true) != down_.end() ||
           std::find(buttonsDown_.begin(), buttonsDown_.end(), true) != buttonsDown_.end();
}
bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button];
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttonsDown_[button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttonsUp_[button];
}

}  // namespace engine
