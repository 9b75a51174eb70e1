#pragma once
// The renderer service. With a window it draws every frame through the window (the scene, then
// the window's overlays, then screen captures, then the swap); in headless runs it is a null
// renderer: every render component exists and works, nothing is drawn.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/subsystem.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"

namespace engine {

class Camera;
class Window;

class RenderSystem : public Subsystem {
  public:
    // `width`, `height`: the screen size headless runs report.
    static std::unique_ptr<RenderSystem> CreateNull(int width, int height);
    static Result<std::unique_ptr<RenderSystem>> Create(Window& window, const std::filesystem::path& dataDir);
    static RenderSystem* Current();
    ~RenderSystem() override;

    const char* name() const override { return "Renderer"; }
    void Render() override;

    bool isNull() const { return !gl_; }
    const RenderStats& stats() const;
    // The finished frame (with the UI), delivered after this frame is drawn; never in headless runs.
    void RequestFrame(std::function<void(const Image&)> callback);
    Result<Image> RenderToImage(Camera* camera, int width, int height);
    // A pass drawn into each camera after its opaque objects (nothing in headless runs).
    void AddScenePass(GlRenderer::ScenePass pass) {
        if (gl_) gl_->AddScenePass(std::move(pass));
    }
    // See GlRenderer::SetBatchingAndCulling.
    void SetBatchingAndCulling(bool on) {
        if (gl_) gl_->SetBatchingAndCulling(on);
    }
    // See GlRenderer::SetShaderSwitches.
    void SetShaderSwitches(bool on) {
        if (gl_) gl_->SetShaderSwitches(on);
    }

  private:
    RenderSystem() = default;
    void DrawScene();
    void FrameReady(int width, int height);

    Window* window_ = nullptr;
    std::unique_ptr<GlRenderer> gl_;
    std::vector<std::function<void(const Image&)>> pending_;
    RenderStats nullStats_;
    std::shared_ptr<RenderSystem*> self_;
};

}  // namespace engine
