#pragma once
// The screen the game draws on. width/height are the window's drawable pixels (the space of
// input positions and the UI); the 3D scene renders at the render resolution and is scaled to
// the window. Headless runs report the configured window size.
#include <glm/vec2.hpp>

namespace engine {

class Screen {
  public:
    struct Resolution {
        int width = 0;
        int height = 0;
        int refreshRate = 60;
    };

    static int width();
    static int height();
    // The display's own mode (the native resolution).
    static Resolution currentResolution();
    static bool fullScreen();

    // Sets the render resolution. On this desktop build the window keeps its size: the scene
    // renders at width/height relative to the native resolution, scaled to the window.
    static void SetResolution(int width, int height, bool fullscreen);

    // The size the 3D scene renders at this frame, in pixels.
    static glm::ivec2 renderSize();
    static glm::vec2 renderScale();
    static void SetRenderScale(glm::vec2 scale);

    // Engine internals: the window and the display report their sizes here.
    static void SetWindowSize(int width, int height);
    static void SetNativeResolution(int width, int height, int refreshRate = 60);
    static void Reset();
};

}  // namespace engine
