#pragma once
// The UI service: lays out every canvas once per frame, draws the screen-space ones over the scene
// through the window's overlay hook (OpenGL) and the world-space ones in the renderer's scene
// pass, and owns the event system. Without a window (headless runs,
// tests) layout, events and text shaping work the same and nothing is drawn; the screen size is
// then the configured window size or the one a test sets.
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/subsystem.h"
#include "engine/math/rect.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class Camera;
class Engine;
class Window;
}  // namespace engine

namespace engine::ui {

class Canvas;
class UiRenderer;

class UiSystem : public Subsystem {
  public:
    // With a window, draws in its overlay. With feedFromInput, takes mouse, touches, keys and
    // text from engine::Input each frame (live or scripted); tests may feed the event system
    // themselves.
    explicit UiSystem(Window* window = nullptr, bool feedFromInput = true);
    ~UiSystem() override;

    static UiSystem* Get();
    // Creates the UI service of an engine (tests and the executable's services).
    static UiSystem* Install(Engine& engine, Window* window = nullptr);

    const char* name() const override { return "UI"; }
    void PollInput() override;
    void Render() override;

    glm::vec2 screenSize() const;
    void SetScreenSize(glm::vec2 size) { screenOverride_ = size; }

    // Lays out every canvas now.
    void UpdateLayout();
    // Lays out unless that already happened this frame.
    void EnsureLayout();
    // Geometry of every screen-space canvas, bottom to top.
    void BuildMesh(UiMesh& mesh);
    // Geometry of one world-space canvas, in its canvas units.
    static void BuildWorldMesh(Canvas& canvas, UiMesh& mesh);

    EventSystem& events() { return events_; }
    // The bounding box in screen pixels (origin bottom-left) of the active UI element of that
    // name on the top-most canvas that has one.
    std::optional<Rect> FindElementScreenRect(const std::string& name);

  private:
    bool EnsureRenderer();
    void DrawOverlay(int w, int h);
    void DrawWorld(const Camera& camera, const glm::mat4& viewProj);

    Window* window_;
    EventSystem events_;
    std::unique_ptr<UiRenderer> renderer_;
    bool rendererFailed_ = false;
    UiMesh mesh_;
    int64_t layoutFrame_ = -1;
    glm::vec2 screenOverride_{0.0f};
    bool feedFromInput_ = true;
};

// For scripted input: the screen rectangle of a UI element by name (origin bottom-left).
std::optional<Rect> FindElementScreenRect(const std::string& name);

}  // namespace engine::ui
