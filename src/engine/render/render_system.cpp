/*
 * Connects the GL renderer to a window through callbacks or, when made by CreateNull, keeps
 * substitute statistics with nothing drawn. With a window, the window's callbacks drive the work:
 * DrawScene renders, FrameReady answers capture requests, and Render returns at once. Requests
 * collect in pending_ until a finished frame is read back, and one image serves the whole batch.
 * Create must fill window_ and gl_ before it registers the callbacks, because they use both.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

namespace engine {

std::unique_ptr<RenderSystem> RenderSystem::CreateNull(int width, int height) {
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    Screen::SetWindowSize(width, height);
    return r;
}

Result<std::unique_ptr<RenderSystem>> RenderSystem::Create(Window& window,
                                                           const std::filesystem::path& dataDir) {
    auto gl = GlRenderer::Create(dataDir / "shaders");
    if (!gl) return Error{gl.error()};
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    r->window_ = &window;
    r->gl_ = std::move(*gl);
    Screen::SetWindowSize(window.drawableWidth(), window.drawableHeight());
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window.sdlWindow());
    // A negative display index is SDL's error result, so display 0 is asked instead. If no usable
    // mode comes back, Screen keeps treating the window size as native. SDL reports 0 for an
    // unspecified refresh rate, which becomes 60 here.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0 && mode.h > 0)
        Screen::SetNativeResolution(mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60);
    // Either the window or the renderer may go first at shutdown; the shared slot tells each
    // whether the other is still there.
    r->self_ = std::make_shared<RenderSystem*>(r.get());
    // The window's callbacks hold weak references, so they do nothing once this object is gone; a
    // captured raw pointer would dangle.
    std::weak_ptr<RenderSystem*> self = r->self_;
    window.SetRenderCallback([self] {
        if (auto s = self.lock(); s && *s) (*s)->DrawScene();
    });
    window.AddFrameReadyListener([self](int w, int h) {
        if (auto s = self.lock(); s && *s) (*s)->FrameReady(w, h);
    });
    window.AddCloseListener([self] {
        if (auto s = self.lock(); s && *s) {
            (*s)->gl_.reset();
            (*s)->window_ = nullptr;
        }
    });
    return r;
}

RenderSystem* RenderSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().Get<RenderSystem>() : nullptr;
}

RenderSystem::~RenderSystem() {
    if (self_) *self_ = nullptr;
}

void RenderSystem::Render() {
    if (gl_) return;  // drawn by the window's render step
    if (window_) return;
    nullStats_.renderSize = Screen::renderSize();
    nullStats_.outputSize = {Screen::width(), Screen::height()};
    // No frame will arrive to answer these requests, so they are dropped uncalled rather than left
    // to pile up.
    pending_.clear();
}

const RenderStats& RenderSystem::stats() const {
    return gl_ ? gl_->stats() : nullStats_;
}

void RenderSystem::DrawScene() {
    // The size is read again before each frame, so renderSize() below already follows a window
    // resize.
    Screen::SetWindowSize(window_->drawableWidth(), window_->drawableHeight());
    gl_->RenderFrame(Screen::renderSize(), 0, {Screen::width(), Screen::height()});
}

void RenderSystem::FrameReady(int width, int height) {
    if (pending_.empty()) return;
    Image img = GlRenderer::ReadPixels(0, width, height, 3);
    // The list is moved out before the calls, so a callback that requests another frame queues it
    // for the next one instead of growing the vector being walked.
    auto callbacks = std::move(pending_);
    pending_.clear();
    for (auto& cb : callbacks)
        cb(img);
}

void RenderSystem::RequestFrame(std::function<void(const Image&)> callback) {
    pending_.push_back(std::move(callback));
}

Result<Image> RenderSystem::RenderToImage(Camera* camera, int width, int height) {
    if (!gl_) return Error{"nothing is drawn in a headless run"};
    return gl_->RenderToImage(camera, width, height);
}

}  // namespace engine
