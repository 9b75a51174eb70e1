/*
 * Gives bounds-checked reads of single pixels, writes PNG files and decodes image files into RGBA,
 * with file failures returned as an Error.
 */
#include "engine/render/image.h"

#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

glm::u8vec4 Image::At(int x, int y) const {
    glm::u8vec4 out(0, 0, 0, 255);
    if (x < 0 || y < 0 || x >= width || y >= height) return out;
    // Widened before multiplying so that large sizes do not overflow int; at width 10 in RGB, (2,
    // 1) starts at (10 + 2) * 3 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
               static_cast<size_t>(channels);
    for (int c = 0; c < channels && c < 4; ++c)
        out[c] = pixels[i + static_cast<size_t>(c)];
    return out;
}

Status Image::WritePng(const std::string& path) const {
    if (empty()) return Error{"cannot write an empty image to " + path};
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error in ec is not checked here: it shows up as the failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels))
        return Error{"cannot write the PNG file " + path};
    return {};
}

Result<Image> Image::ReadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The 4 forces RGBA whatever the file holds; n receives the file's own channel count and goes
    // unused.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data)
        return Error{"cannot read the image " + path + ": " +
                     (stbi_failure_reason() ? stbi_failure_reason() : "")};
    Image img;
    img.width = w;
    img.height = h;
    img.channels = 4;
    img.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace engine
