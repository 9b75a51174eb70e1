/*
 * Reads images from the data directory into RGBA buffers and shares each by its path for as long
 * as something holds it. Load tries a cache of weak pointers, decodes the file on a miss and
 * stores the result. Each texture takes its id from one rising counter and has a version that
 * SetPixels raises, which together tell a new texture from changed contents.
 */
#include "engine/ui/texture.h"

#include <map>

#include <stb_image.h>

#include "engine/core/resources.h"

namespace engine::ui {

namespace {
uint64_t g_nextTextureId = 1;
std::map<std::string, std::weak_ptr<Texture>>& Cache() {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(g_nextTextureId++) {
    // A short buffer is filled up with opaque white and a long one is cut: a 2 by 2 texture needs
    // 16 bytes, so 12 leave the fourth pixel white.
    rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    rgba_ = std::move(rgba);
    rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
    ++version_;
}

std::shared_ptr<Texture> Texture::White() {
    static auto white = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return white;
}

Result<std::shared_ptr<Texture>> Texture::Load(const std::string& dataPath) {
    auto& cache = Cache();
    if (auto it = cache.find(dataPath); it != cache.end())
        if (auto t = it->second.lock()) return t;
    auto file = Resources::Resolve(dataPath);
    if (!file) return Error{file.error()};
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts four
    // bytes per pixel and not channels.
    unsigned char* data = stbi_load(file->string().c_str(), &w, &h, &channels, 4);
    if (!data) return Error{"cannot read the image \"" + dataPath + "\": " + stbi_failure_reason()};
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    auto t = std::make_shared<Texture>(w, h, std::move(pixels));
    t->path_ = dataPath;
    cache[dataPath] = t;
    return t;
}

Result<TextureRef> TextureRef::FromJson(const Json& j) {
    if (j.is_null()) return TextureRef();
    if (!j.is_string()) return Error{"expected the data path of a PNG image or null"};
    auto t = Texture::Load(j.get<std::string>());
    if (!t) return Error{t.error()};
    return TextureRef(*t);
}

Json TextureRef::ToJson() const {
    if (!texture_ || texture_->path().empty()) return nullptr;
    return texture_->path();
}

}  // namespace engine::ui
