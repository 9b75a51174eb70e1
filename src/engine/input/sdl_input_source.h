#pragma once
// Live input: the window's SDL events (keyboard, mouse, fingers, text), queued as they arrive
// and written into the frame's state when the input service polls. Also applies the cursor's
// lock and visibility to the window.
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/input/input_source.h"

namespace engine {

class Window;

class SdlInputSource : public InputSource {
  public:
    explicit SdlInputSource(Window& window);
    ~SdlInputSource() override;

    const char* name() const override { return "SDL"; }
    void Poll(InputState& state, float deltaTime) override;

    // Converts an SDL event and writes it (also used by tests with synthetic events).
    void Apply(const SDL_Event& e, InputState& state);

  private:
    glm::vec2 ToScreen(float windowX, float windowY) const;
    Window& window_;
    std::vector<SDL_Event> queue_;
    std::shared_ptr<bool> aliveFlag_;
};

// The engine key for an SDL key; KeyCode::None for keys the game has no name for.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
