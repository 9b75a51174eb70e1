/*
 * Opens an SDL window with an OpenGL context and runs the parts of a frame that belong to it.
 * PollInput passes SDL events to the listeners. Render draws the scene or clears the screen, then
 * calls the overlays and the frame-ready listeners and swaps the buffers. On destruction the close
 * listeners run first, while the context still exists.
 */
#include <epoxy/gl.h>

#include "engine/render/window.h"

#include "engine/core/engine.h"
#include "engine/core/frame_timings.h"
#include "engine/core/log.h"

namespace engine {

Result<std::unique_ptr<Window>> Window::Create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Error{std::string("cannot start SDL video: ") + SDL_GetError()};
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The object exists before its window does, so an early return below runs the destructor,
    // which frees whatever was made so far.
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) return Error{std::string("cannot open the window: ") + SDL_GetError()};
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        return Error{std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError()};
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // An interval of 0 makes the swap return without waiting for the display's vertical retrace.
    SDL_GL_SetSwapInterval(0);
    Log::Info("window {}x{}, OpenGL {} ({}), video driver {}", width, height,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return w;
}

Window::~Window() {
    // The list is moved out first, so a listener that adds another close listener cannot disturb
    // the loop. One added that late is not called.
    auto closing = std::move(closing_);
    for (auto& c : closing)
        c();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// SDL gives this size in screen coordinates; on a high-DPI display it can be smaller than the
// drawable size, for example 1280 against 2560 pixels.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(std::move(listener));
}

void Window::PollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The quit event still goes to the listeners like any other event.
        if (e.type == SDL_QUIT) Engine::Current().RequestQuit();
        for (auto& l : listeners_)
            l(e);
    }
}

void Window::Render() {
    if (draw_) {
        FrameTimings::Scope t("render.scene");
        draw_();
    } else {
        glViewport(0, 0, drawableWidth(), drawableHeight());
        glClearColor(0.02f, 0.02f, 0.03f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    {
        FrameTimings::Scope t("render.overlays");
        for (auto& o : overlays_)
            o(drawableWidth(), drawableHeight());
    }
    for (auto& f : frameReady_)
        f(drawableWidth(), drawableHeight());
    FrameTimings::Scope t("render.swap");
    Swap();
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
