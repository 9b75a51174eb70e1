/*
 * Drives the UI each frame: feeds input to the event system, lays out the canvases, builds their
 * meshes and hands them to the renderer. Drawing is entered from two callbacks, the window's
 * overlay for screen canvases and a render scene pass for world-space ones. Both go through
 * EnsureLayout, so whichever comes first in a frame does the layout and the others reuse it. They
 * also share mesh_, which is rebuilt for each draw and so must be drawn before the next build.
 */
#include "engine/ui/ui_system.h"

#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"

#include "engine/core/engine.h"
#include "engine/core/frame_timings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

// The window may be null; then no overlay is added, and screenSize falls back to other sources.
UiSystem::UiSystem(Window* window, bool feedFromInput) : window_(window), feedFromInput_(feedFromInput) {
    RegisterUiTypes();
    if (feedFromInput_) {
        events_.onTextInputWanted = [](bool on) {
            if (on)
                Input::StartTextInput();
            else
                Input::StopTextInput();
        };
        Input::StopTextInput();  // SDL starts with text input on; fields turn it on when they need it
    }
    // The callback captures this, so the window must not call it after this object is gone.
    if (window_) window_->AddOverlay([this](int w, int h) { DrawOverlay(w, h); });
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Get() {
    return Engine::HasCurrent() ? Engine::Current().Get<UiSystem>() : nullptr;
}

UiSystem* UiSystem::Install(Engine& engine, Window* window) {
    auto ui = std::make_unique<UiSystem>(window);
    // Taken before the move, which leaves ui empty; the engine owns the object from then on.
    auto* raw = ui.get();
    engine.AddSubsystem(std::move(ui));
    // The render system must already be in the engine at this point, or no scene pass is added and
    // world-space canvases are not drawn.
    if (auto* render = engine.Get<RenderSystem>())
        render->AddScenePass(
            [raw](const Camera& c, const glm::mat4& viewProj) { raw->DrawWorld(c, viewProj); });
    // Scripted taps at UI elements find them by name.
    ScriptedInputSource::SetElementResolver([](const std::string& name) -> std::optional<glm::vec2> {
        // Goes through the free function, which looks up the current UI system on each call, so
        // the resolver holds no pointer to this one.
        auto r = engine::ui::FindElementScreenRect(name);
        if (!r) return std::nullopt;
        return r->center();
    });
    return raw;
}

// Tries the window's drawable size, then an override with both sides positive, then the engine's
// configured size, then a fixed default.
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
    // Without an engine there is no frame count to compare with, so EnsureLayout runs the layout
    // on every call.
    layoutFrame_ = Engine::HasCurrent() ? Time::frameCount() : -1;
    glm::vec2 screen = screenSize();
    for (auto* c : Canvas::SortedRoots())
        UiLayout::UpdateCanvas(*c, screen);
    for (auto* c : Canvas::WorldRoots())
        UiLayout::UpdateCanvas(*c, screen);
}

// Changes made after the first layout of a frame show up in the next frame, unless UpdateLayout is
// called directly.
void UiSystem::EnsureLayout() {
    if (!Engine::HasCurrent() || layoutFrame_ != Time::frameCount()) UpdateLayout();
}

void UiSystem::Render() {
    EnsureLayout();
}

// Appends canvases in sorted order, so a later canvas paints over an earlier one. Each graphic is
// checked again because it may have been destroyed or disabled since the layout listed it.
void UiSystem::BuildMesh(UiMesh& mesh) {
    mesh.Clear();
    for (auto* c : Canvas::SortedRoots())
        for (auto& g : c->drawList())
            if (auto* gr = g.get(); gr && gr->isActiveAndEnabled()) gr->Populate(mesh);
}

void UiSystem::BuildWorldMesh(Canvas& canvas, UiMesh& mesh) {
    mesh.Clear();
    for (auto& g : canvas.drawList())
        if (auto* gr = g.get(); gr && gr->isActiveAndEnabled()) gr->Populate(mesh);
}

// The renderer is created on the first draw, when a GL context is current. A failure is
// remembered, so it is logged once and not retried every frame.
bool UiSystem::EnsureRenderer() {
    if (rendererFailed_) return false;
    if (!renderer_) {
        renderer_ = std::make_unique<UiRenderer>();
        if (!renderer_->ok()) {
            rendererFailed_ = true;
            Log::Error("the UI cannot be drawn: its shader failed");
            return false;
        }
    }
    return true;
}

void UiSystem::DrawOverlay(int w, int h) {
    // Layout comes first because it fills the draw lists that BuildMesh reads.
    EnsureLayout();
    if (!EnsureRenderer()) return;
    {
        FrameTimings::Scope t("ui.build");
        BuildMesh(mesh_);
    }
    FrameTimings::Scope t("ui.draw");
    renderer_->Draw(mesh_, w, h);
}

void UiSystem::DrawWorld(const Camera& camera, const glm::mat4& viewProj) {
    auto canvases = Canvas::WorldRoots();
    if (canvases.empty()) return;
    EnsureLayout();
    if (!EnsureRenderer()) return;
    for (auto* c : canvases) {
        // Canvases on layers this camera does not see are skipped before any mesh is built.
        if (!camera.Sees(c->gameObject()->layer())) continue;
        BuildWorldMesh(*c, mesh_);
        // The mesh is in canvas units about the object's origin; the object's matrix takes it to
        // the world, and viewProj from there to clip space.
        renderer_->DrawWorld(mesh_, viewProj * c->transform()->localToWorldMatrix());
    }
}

void UiSystem::PollInput() {
    if (!feedFromInput_) return;
    // Pointers: the mouse (also finger 0 on the desktop) and real touches, live or scripted.
    glm::vec2 mouse = Input::mousePosition();
    // Plain movement is sent only when the button neither went down nor up, as those events carry
    // the position too.
    if (Input::GetMouseButtonDown(0))
        events_.ProcessPointer(EventSystem::kMousePointerId, mouse, PointerPhase::Began);
    else if (Input::GetMouseButtonUp(0))
        events_.ProcessPointer(EventSystem::kMousePointerId, mouse, PointerPhase::Ended);
    else if (Input::mouseDelta() != glm::vec2(0.0f))
        events_.ProcessPointer(EventSystem::kMousePointerId, mouse, PointerPhase::Moved);
    // While the mouse doubles as a touch, the touch list is skipped, or one press would arrive
    // under two pointer ids.
    if (!Input::mouseAsTouch()) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            // A cancelled touch ends like a lifted one, so its pointer does not stay pressed. A
            // stationary touch maps to Moved and is dropped below for its zero delta.
            PointerPhase phase = t.phase == TouchPhase::Began ? PointerPhase::Began
                                 : (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
                                     ? PointerPhase::Ended
                                     : PointerPhase::Moved;
            if (phase == PointerPhase::Moved && t.deltaPosition == glm::vec2(0.0f)) continue;
            events_.ProcessPointer(t.fingerId, t.position, phase);
        }
    }
    if (glm::vec2 scroll = Input::mouseScrollDelta(); scroll != glm::vec2(0.0f))
        events_.ProcessScroll(mouse, scroll);
    if (!Input::inputString().empty()) events_.ProcessText(Input::inputString());
    static const std::pair<KeyCode, UiKey> keys[] = {{KeyCode::Backspace, UiKey::Backspace},
                                                     {KeyCode::Delete, UiKey::Delete},
                                                     {KeyCode::Return, UiKey::Enter},
                                                     {KeyCode::Escape, UiKey::Escape},
                                                     {KeyCode::Tab, UiKey::Tab},
                                                     {KeyCode::LeftArrow, UiKey::Left},
                                                     {KeyCode::RightArrow, UiKey::Right},
                                                     {KeyCode::Home, UiKey::Home},
                                                     {KeyCode::End, UiKey::End}};
    for (auto& [code, key] : keys)
        if (Input::GetKeyDown(code)) events_.ProcessKey(key);
}

// Searches screen canvases only, from the last drawn to the first, so the topmost canvas wins when
// names repeat. The layout is brought up to date first because the rect comes from it.
std::optional<Rect> UiSystem::FindElementScreenRect(const std::string& name) {
    EnsureLayout();
    auto canvases = Canvas::SortedRoots();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (auto* rt : (*it)->gameObject()->GetComponentsInChildren<RectTransform>())
            if (rt->gameObject()->name() == name) return rt->screenRect();
    return std::nullopt;
}

// Gives no result when there is no current engine or it has no UI system, the same answer as for
// an unknown name.
std::optional<Rect> FindElementScreenRect(const std::string& name) {
    auto* ui = UiSystem::Get();
    return ui ? ui->FindElementScreenRect(name) : std::nullopt;
}

}  // namespace engine::ui
