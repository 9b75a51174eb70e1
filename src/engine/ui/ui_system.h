#pragma once
// The UI service: lays out every canvas once per frame, draws them over the scene through the
// window's overlay hook (OpenGL), and owns the event system. Without a window (headless runs,
// tests) layout, events and text shaping work the same and nothing is drawn; the screen size is
// then the configured window size or the one a test sets.
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/core/subsystem.h"
#include "engine/math/rect.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace engine::ui {

class UiRenderer;

class UiSystem : public Subsystem {
  public:
    // With a window, draws in its overlay and (when feedFromWindow) takes mouse, touch, keys and
    // text from its events.
    explicit UiSystem(Window* window = nullptr, bool feedFromWindow = true);
    ~UiSystem() override;

    static UiSystem* Get();
    // Creates the UI service of an engine (tests and the executable's services).
    static UiSystem* Install(Engine& engine, Window* window = nullptr);

    const char* name() const override { return "UI"; }
    void Render() override;

    glm::vec2 screenSize() const;
    void SetScreenSize(glm::vec2 size) { screenOverride_ = size; }

    // Lays out every canvas now.
    void UpdateLayout();
    // Lays out unless that already happened this frame.
    void EnsureLayout();
    // Geometry of every canvas, bottom to top.
    void BuildMesh(UiMesh& mesh);

    EventSystem& events() { return events_; }
    // The bounding box in screen pixels (origin bottom-left) of the active UI element of that
    // name on the top-most canvas that has one.
    std::optional<Rect> FindElementScreenRect(const std::string& name);

  private:
    void HandleSdlEvent(const SDL_Event& e);
    void DrawOverlay(int w, int h);
    glm::vec2 ToScreen(int x, int y) const;

    Window* window_;
    EventSystem events_;
    std::unique_ptr<UiRenderer> renderer_;
    bool rendererFailed_ = false;
    UiMesh mesh_;
    int64_t layoutFrame_ = -1;
    glm::vec2 screenOverride_{0.0f};
};

// For scripted input: the screen rectangle of a UI element by name (origin bottom-left).
std::optional<Rect> FindElementScreenRect(const std::string& name);

}  // namespace engine::ui
