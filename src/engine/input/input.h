#pragma once
// What game code reads of the player's input this frame: keys, mouse, touches and typed text.
// Screen positions are pixels of engine::Screen, origin at the bottom-left corner, y up.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name (see KeyCodeFromName); an unknown name logs an error once and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();  // pixels moved this frame
    static glm::vec2 mouseScrollDelta();
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // "Horizontal" and "Vertical": -1, 0 or 1 from A/D, W/S and the arrow keys; "Mouse X" and
    // "Mouse Y": mouse motion this frame, 0.1 per pixel; "Mouse ScrollWheel": wheel steps × 0.1.
    // Keyboard axes are not smoothed, so GetAxis equals GetAxisRaw.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Virtual buttons by name: "Fire3" is Left Shift. An unknown name logs once and reads false.
    static bool GetButton(std::string_view name);

    static int touchCount();
    // The touch at index (0 <= index < touchCount), in the order the fingers began.
    static Touch GetTouch(int index);
    static bool touchSupported();
    // The left mouse button drives finger 0.
    static bool mouseAsTouch();
    static void setMouseAsTouch(bool on);

    // UTF-8 text typed this frame; "\b" for backspace and "\n" for return, as text fields expect.
    static const std::string& inputString();
    // Text entry (IME, on-screen keyboards) for fields; on by default on the desktop.
    static void StartTextInput();
    static void StopTextInput();
};

}  // namespace engine
