/*
 * Feeds real keyboard, mouse and touch events from SDL into an InputState. A listener on the
 * window copies events into queue_ as they arrive; Poll later empties the queue and Apply
 * translates each event in order. Positions are converted from SDL's top-left origin to drawable
 * pixels with a bottom-left origin. While the source lives it also supplies the function that
 * carries out Cursor's lock and visibility settings on the window.
 */
#include "engine/input/sdl_input_source.h"

#include <memory>

#include "engine/input/cursor.h"
#include "engine/render/window.h"

namespace engine {

// Letters, digits and F1 to F12 are mapped by offset, which needs both enumerations to list them
// consecutively: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. Reordering those KeyCode
// entries would break this.
KeyCode KeyCodeFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        // Both Enter keys give the same KeyCode, so later code cannot tell them apart.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            return KeyCode::None;
    }
}

SdlInputSource::SdlInputSource(Window& window) : window_(window) {
    // The window outlives its listeners only while this source lives; the flag keeps a late
    // event from writing into a freed queue.
    auto alive = std::make_shared<bool>(true);
    // The lambda owns a share of the flag, so it can still read it after the source is destroyed,
    // and it touches `this` only while the flag is true. A plain copy of the event is enough,
    // since the kinds Apply reads hold their data inside the struct.
    window_.AddEventListener([this, alive](const SDL_Event& e) {
        if (*alive) queue_.push_back(e);
    });
    aliveFlag_ = alive;
    SDL_Window* w = window_.sdlWindow();
    // Locked means relative motion and a hidden cursor, even if `visible` is true; Confined grabs
    // the window; any other mode switches both off.
    Cursor::SetApplier([w](CursorLockMode lock, bool visible) {
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(w, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(visible && lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
    });
}

// Undoes both hooks: the listener ignores events from here on, and the cursor function, which
// holds the raw window pointer, is removed.
SdlInputSource::~SdlInputSource() {
    *aliveFlag_ = false;
    Cursor::SetApplier(nullptr);
}

// With a window of 800x600 and a drawable of 1600x1200, the point (100, 50) becomes (200, 1100).
// The lower bound of 1 avoids a division by zero for a window without size.
glm::vec2 SdlInputSource::ToScreen(float x, float y) const {
    float w = static_cast<float>(std::max(1, window_.width()));
    float h = static_cast<float>(std::max(1, window_.height()));
    float dw = static_cast<float>(window_.drawableWidth());
    float dh = static_cast<float>(window_.drawableHeight());
    return {x * dw / w, dh - y * dh / h};
}

void SdlInputSource::Poll(InputState& state, float) {
    std::vector<SDL_Event> events;
    // Swapping first means an event that arrives while the loop runs lands in queue_ for the next
    // Poll and cannot invalidate the iteration.
    events.swap(queue_);
    for (auto& e : events)
        Apply(e, state);
}

void SdlInputSource::Apply(const SDL_Event& e, InputState& state) {
    // Relative motion needs the same window-to-drawable scale as ToScreen, but neither its offset
    // nor its origin.
    float scaleX =
        static_cast<float>(window_.drawableWidth()) / static_cast<float>(std::max(1, window_.width()));
    float scaleY =
        static_cast<float>(window_.drawableHeight()) / static_cast<float>(std::max(1, window_.height()));
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat does not set the key again, but a held Backspace must keep deleting, so
            // its character is still sent.
            if (e.key.repeat) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) state.AddText("\b");
                break;
            }
            bool down = e.type == SDL_KEYDOWN;
            state.SetKey(KeyCodeFromSdl(e.key.keysym.sym), down);
            // SDL reports Backspace and Enter as keys and not as text input, so their characters
            // are added by hand.
            if (down && e.key.keysym.sym == SDLK_BACKSPACE) state.AddText("\b");
            if (down && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                state.AddText("\n");
            break;
        }
        case SDL_TEXTINPUT:
            state.AddText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped here and for buttons,
            // because the finger events below already report the same contact.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (SDL_GetRelativeMouseMode()) {
                // SDL's y grows downwards, hence the minus: a yrel of -3 at a scale of 2 is +6.
                state.MoveMouse({static_cast<float>(e.motion.xrel) * scaleX,
                                 -static_cast<float>(e.motion.yrel) * scaleY});
            } else {
                state.SetMousePosition(
                    ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers the middle button before the right one; here right is 1 and middle is 2.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            // Sets the position before the button, so the press belongs to the point clicked. In
            // relative mode the event's position is not used.
            if (!SDL_GetRelativeMouseMode())
                state.SetMousePosition(
                    ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            state.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values with the sign reversed, so multiplying by -1
            // restores the usual direction.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            state.AddScroll({sign * e.wheel.preciseX, sign * e.wheel.preciseY});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window, so they are multiplied by the
            // drawable size directly: y = 0.25 at a height of 1200 gives 900 from the bottom.
            glm::vec2 p{e.tfinger.x * static_cast<float>(window_.drawableWidth()),
                        (1.0f - e.tfinger.y) * static_cast<float>(window_.drawableHeight())};
            int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                state.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                state.TouchMove(id, p);
            else
                state.TouchUp(id, p);
            break;
        }
        case SDL_WINDOWEVENT:
            // Key releases made after the focus is gone go to another window, so without this a
            // key held at that moment would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.ReleaseAll();
            break;
        default:
            break;
    }
}

}  // namespace engine
