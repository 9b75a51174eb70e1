#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"

namespace engine::ui {

UiSystem::UiSystem(Window* window, bool feedFromWindow) : window_(window) {
    if (!window_) return;
    window_->AddOverlay([this](int w, int h) { DrawOverlay(w, h); });
    if (feedFromWindow) {
        window_->AddEventListener([this](const SDL_Event& e) { HandleSdlEvent(e); });
        events_.onTextInputWanted = [](bool on) {
            if (on)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        };
        SDL_StopTextInput();  // SDL starts with text input on; fields turn it on when they need it
    }
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Get() {
    return Engine::HasCurrent() ? Engine::Current().Get<UiSystem>() : nullptr;
}

UiSystem* UiSystem::Install(Engine& engine, Window* window) {
    auto ui = std::make_unique<UiSystem>(window);
    auto* raw = ui.get();
    engine.AddSubsystem(std::move(ui));
    return raw;
}

glm::vec2 UiSystem::screenSize() const {
    if (window_)
        return {static_cast<float>(window_->drawableWidth()), static_cast<float>(window_->drawableHeight())};
    if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
    if (Engine::HasCurrent()) {
        auto& c = Engine::Current().config();
        return {static_cast<float>(c.windowWidth), static_cast<float>(c.windowHeight)};
    }
    return {1280.0f, 720.0f};
}

void UiSystem::UpdateLayout() {
    layoutFrame_ = Engine::HasCurrent() ? Time::frameCount() : -1;
    glm::vec2 screen = screenSize();
    for (auto* c : Canvas::SortedRoots())
        UiLayout::UpdateCanvas(*c, screen);
}

void UiSystem::EnsureLayout() {
    if (!Engine::HasCurrent() || layoutFrame_ != Time::frameCount()) UpdateLayout();
}

void UiSystem::Render() {
    EnsureLayout();
}

void UiSystem::BuildMesh(UiMesh& mesh) {
    mesh.Clear();
    for (auto* c : Canvas::SortedRoots())
        for (auto& g : c->drawList())
            if (auto* gr = g.get(); gr && gr->isActiveAndEnabled()) gr->Populate(mesh);
}

void UiSystem::DrawOverlay(int w, int h) {
    EnsureLayout();
    if (rendererFailed_) return;
    if (!renderer_) {
        renderer_ = std::make_unique<UiRenderer>();
        if (!renderer_->ok()) {
            rendererFailed_ = true;
            Log::Error("the UI cannot be drawn: its shader failed");
            return;
        }
    }
    BuildMesh(mesh_);
    renderer_->Draw(mesh_, w, h);
}

glm::vec2 UiSystem::ToScreen(int x, int y) const {
    if (!window_) return {static_cast<float>(x), static_cast<float>(y)};
    float ww = static_cast<float>(std::max(window_->width(), 1)),
          wh = static_cast<float>(std::max(window_->height(), 1));
    float dw = static_cast<float>(window_->drawableWidth()),
          dh = static_cast<float>(window_->drawableHeight());
    return {static_cast<float>(x) * dw / ww, dh - static_cast<float>(y) * dh / wh};
}

void UiSystem::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            events_.ProcessPointer(EventSystem::kMousePointerId, ToScreen(e.button.x, e.button.y),
                                   e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            events_.ProcessPointer(EventSystem::kMousePointerId, ToScreen(e.motion.x, e.motion.y),
                                   PointerPhase::Moved);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            events_.ProcessScroll(ToScreen(mx, my),
                                  {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::vec2 s = screenSize();
            glm::vec2 p(e.tfinger.x * s.x, (1.0f - e.tfinger.y) * s.y);
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                                 : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                          : PointerPhase::Moved;
            events_.ProcessPointer(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), p, phase);
            break;
        }
        case SDL_TEXTINPUT:
            events_.ProcessText(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    events_.ProcessKey(UiKey::Backspace);
                    break;
                case SDLK_DELETE:
                    events_.ProcessKey(UiKey::Delete);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    events_.ProcessKey(UiKey::Enter);
                    break;
                case SDLK_ESCAPE:
                    events_.ProcessKey(UiKey::Escape);
                    break;
                case SDLK_TAB:
                    events_.ProcessKey(UiKey::Tab);
                    break;
                case SDLK_LEFT:
                    events_.ProcessKey(UiKey::Left);
                    break;
                case SDLK_RIGHT:
                    events_.ProcessKey(UiKey::Right);
                    break;
                case SDLK_HOME:
                    events_.ProcessKey(UiKey::Home);
                    break;
                case SDLK_END:
                    events_.ProcessKey(UiKey::End);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

std::optional<Rect> UiSystem::FindElementScreenRect(const std::string& name) {
    EnsureLayout();
    auto canvases = Canvas::SortedRoots();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (auto* rt : (*it)->gameObject()->GetComponentsInChildren<RectTransform>())
            if (rt->gameObject()->name() == name) return rt->screenRect();
    return std::nullopt;
}

std::optional<Rect> FindElementScreenRect(const std::string& name) {
    auto* ui = UiSystem::Get();
    return ui ? ui->FindElementScreenRect(name) : std::nullopt;
}

}  // namespace engine::ui
