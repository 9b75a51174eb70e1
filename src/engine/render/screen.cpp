/*
 * Keeps the window size, the display's native mode and a render scale in one static state, and
 * works out the scene's pixel size from them on request. SetResolution stores a ratio to the
 * native size rather than pixels, so the render size follows later window resizes. Reset is
 * registered as a static reset hook and restores the defaults.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/startup_hooks.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    Screen::Resolution native{1280, 720, 60};
    bool nativeKnown = false;
    bool fullScreen = false;
    glm::vec2 renderScale{1.0f};
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
const StaticResetRegistrar g_reset("Screen", &Screen::Reset);
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
Screen::Resolution Screen::currentResolution() {
    auto& s = State();
    // Until a display has reported its mode, the window itself counts as native.
    if (!s.nativeKnown) return {s.width, s.height, 60};
    return s.native;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    auto& s = State();
    auto native = currentResolution();
    s.fullScreen = fullscreen;
    // The fullscreen flag is already stored here; unusable sizes leave the previous scale in place
    // and avoid a division by zero.
    if (width <= 0 || height <= 0 || native.width <= 0 || native.height <= 0) return;
    s.renderScale = {static_cast<float>(width) / static_cast<float>(native.width),
                     static_cast<float>(height) / static_cast<float>(native.height)};
}

glm::ivec2 Screen::renderSize() {
    auto& s = State();
    // With a 1280x720 window on a 1920x1080 display, SetResolution(960, 540) gives scale 0.5 and a
    // render size of 640x360. Scales above 1 are cut to the window size, and the result is at
    // least 1 pixel.
    auto scaled = [](int size, float scale) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * scale)), 1,
                          std::max(1, size));
    };
    return {scaled(s.width, s.renderScale.x), scaled(s.height, s.renderScale.y)};
}

glm::vec2 Screen::renderScale() {
    return State().renderScale;
}
void Screen::SetRenderScale(glm::vec2 scale) {
    State().renderScale = glm::clamp(scale, glm::vec2(0.01f), glm::vec2(1.0f));
}

void Screen::SetWindowSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

void Screen::SetNativeResolution(int width, int height, int refreshRate) {
    State().native = {width, height, refreshRate};
    State().nativeKnown = true;
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace engine
