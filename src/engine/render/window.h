#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context. Owns the SDL event pump and hands every
// event to its listeners (input, UI text entry).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/result.h"
#include "engine/core/subsystem.h"

namespace engine {

class Window : public Subsystem {
  public:
    static Result<std::unique_ptr<Window>> Create(const std::string& title, int width, int height);
    ~Window() override;

    const char* name() const override { return "Window"; }
    void PollInput() override;
    void Render() override;

    int width() const;
    int height() const;
    // Drawable size in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    SDL_Window* sdlWindow() const { return window_; }

    void AddEventListener(std::function<void(const SDL_Event&)> listener);
    // Replaces the default clear-and-swap with the renderer's drawing.
    void SetRenderCallback(std::function<void()> draw) { draw_ = std::move(draw); }
    // Drawn after the scene, before the swap (the UI), in the order added.
    void AddOverlay(std::function<void(int drawableWidth, int drawableHeight)> overlay) {
        overlays_.push_back(std::move(overlay));
    }
    // Called after the overlays, before the swap, with the finished frame in the back buffer
    // (screen captures read it here).
    void AddFrameReadyListener(std::function<void(int drawableWidth, int drawableHeight)> listener) {
        frameReady_.push_back(std::move(listener));
    }
    void Swap();
    // Called when the window closes, while its GL context is still current, so GL resources
    // can be freed.
    void AddCloseListener(std::function<void()> listener) { closing_.push_back(std::move(listener)); }

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
    std::function<void()> draw_;
    std::vector<std::function<void(int, int)>> overlays_;
    std::vector<std::function<void(int, int)>> frameReady_;
    std::vector<std::function<void()>> closing_;
};

}  // namespace engine
