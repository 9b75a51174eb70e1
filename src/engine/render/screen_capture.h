#pragma once
// Pictures of the game: the finished frame as it shows on screen (with the UI) or any camera
// rendered into an image of any size (covers, share pictures).
#include <functional>
#include <string>

#include "engine/core/result.h"
#include "engine/render/image.h"

namespace engine {

class Camera;

class ScreenCapture {
  public:
    // Writes the frame being drawn, as PNG, once it is finished. Errors are logged.
    static void CaptureScreenshot(const std::string& path);
    // Hands the finished frame (RGB, window size) to `callback` after this frame is drawn.
    static void CaptureFrame(std::function<void(const Image&)> callback);
    // Renders `camera` (every camera when null) into a new image of width x height.
    static Result<Image> RenderToImage(Camera* camera, int width, int height);
    // True when frames are drawn (not in headless runs).
    static bool available();
};

}  // namespace engine
