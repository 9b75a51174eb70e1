#pragma once
// The desktop mouse pointer: locked to the window centre (relative motion) or free, shown or
// hidden. The live input source applies changes to the window; headless runs only keep them.
#include <functional>

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
  public:
    static CursorLockMode lockState();
    static void setLockState(CursorLockMode mode);
    static bool visible();
    static void setVisible(bool visible);

    // Called with the new state whenever it changes (the window installs it).
    static void SetApplier(std::function<void(CursorLockMode, bool)> apply);
    static void Reset();
};

}  // namespace engine
