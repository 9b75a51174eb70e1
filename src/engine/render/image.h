#pragma once
// Pixels in memory, rows top to bottom, 8 bits per channel (RGB or RGBA).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/result.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    // (0, 0) is the top-left pixel; channels beyond `channels` read as 255.
    glm::u8vec4 At(int x, int y) const;
    Status WritePng(const std::string& path) const;
    static Result<Image> ReadFile(const std::string& path);
};

}  // namespace engine
