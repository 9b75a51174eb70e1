#pragma once
// The input of one frame: what the input sources wrote since the frame began. Sources write
// events into it; engine::Input reads the current one. Edges (key down/up, button down/up,
// touch began/ended) last for the frame in which they happened.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class InputState {
  public:
    static constexpr int kMouseButtons = 3;

    // The state Input reads; a built-in empty one when no input service runs.
    static InputState& Current();
    static void SetCurrent(InputState* state);

    // Start of a frame: forgets the previous frame's edges, deltas, text and ended touches.
    void BeginFrame(float deltaTime);
    // After every source has written: derives the mouse's finger and the touch phases.
    void FinishFrame();
    // Everything released (the window lost focus, a script ended).
    void ReleaseAll();

    void SetKey(KeyCode key, bool down);
    void SetMousePosition(glm::vec2 position);
    // Relative motion; moves the pointer too unless the cursor is locked.
    void MoveMouse(glm::vec2 delta);
    void SetMouseButton(int button, bool down);
    void AddScroll(glm::vec2 delta);
    void AddText(const std::string& utf8);
    // Real fingers, by the source's own id; the state gives each a finger id.
    void TouchDown(int64_t sourceId, glm::vec2 position);
    void TouchMove(int64_t sourceId, glm::vec2 position);
    void TouchUp(int64_t sourceId, glm::vec2 position, bool canceled = false);
    // Finger 0 follows the left mouse button (on by default).
    void SetMouseAsTouch(bool on) { mouseAsTouch_ = on; }
    bool mouseAsTouch() const { return mouseAsTouch_; }

    // Readers.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    glm::vec2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::string& inputString() const { return text_; }

  private:
    struct Finger {
        int64_t sourceId;
        int fingerId;
        glm::vec2 position;
        glm::vec2 lastPosition;
        TouchPhase phase;
        bool endPending;  // began and ended within one frame: it ends in the next
    };
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static constexpr int64_t kMouseFinger = INT64_MIN;
    int FreeFingerId() const;
    Finger* FindFinger(int64_t sourceId);
    bool ButtonIndexOf(KeyCode key, int& button) const;

    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::array<bool, kMouseButtons> buttons_{};
    std::array<bool, kMouseButtons> buttonsDown_{};
    std::array<bool, kMouseButtons> buttonsUp_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 scroll_{0.0f};
    std::string text_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    float deltaTime_ = 0.0f;
    bool mouseAsTouch_ = true;
};

}  // namespace engine
