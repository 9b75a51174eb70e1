/*
 * Forwards capture requests to the current RenderSystem, with frame captures answered later
 * through a callback and camera renders returned directly.
 */
#include "engine/render/screen_capture.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    // The path is captured by value because the callback runs after this function has returned.
    CaptureFrame([path](const Image& img) {
        if (auto s = img.WritePng(path); !s)
            Log::Error("{}", s.error());
        else
            Log::Info("screenshot {}x{} written to {}", img.width, img.height, path);
    });
}

void ScreenCapture::CaptureFrame(std::function<void(const Image&)> callback) {
    auto* r = RenderSystem::Current();
    if (!r || r->isNull()) {
        Log::Error("cannot capture the screen: nothing is drawn in this run");
        return;
    }
    r->RequestFrame(std::move(callback));
}

Result<Image> ScreenCapture::RenderToImage(Camera* camera, int width, int height) {
    auto* r = RenderSystem::Current();
    // A headless renderer passes this check and returns its own error from RenderToImage.
    if (!r) return Error{"there is no renderer"};
    return r->RenderToImage(camera, width, height);
}

bool ScreenCapture::available() {
    auto* r = RenderSystem::Current();
    return r && !r->isNull();
}

}  // namespace engine
