#pragma once
// Images for the UI: RGBA pixels read from PNG files in the data directory (or made in code),
// shared by every sprite and raw image that shows them. The renderer uploads them on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/result.h"

namespace engine::ui {

class Texture {
  public:
    Texture(int width, int height, std::vector<uint8_t> rgba);

    // A PNG under the data directory ("ui/icons/coin.png"); loaded once while anything holds it.
    static Result<std::shared_ptr<Texture>> Load(const std::string& dataPath);
    static std::shared_ptr<Texture> White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    // Writes pixels; bumps the version so the renderer uploads them again.
    void SetPixels(std::vector<uint8_t> rgba);
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    const std::string& path() const { return path_; }

  private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::string path_;
};

// A texture field of a component: the data path of a PNG, or null.
class TextureRef {
  public:
    TextureRef() = default;
    explicit TextureRef(std::shared_ptr<Texture> t) : texture_(std::move(t)) {}
    static Result<TextureRef> FromJson(const Json& j);
    Json ToJson() const;

    Texture* get() const { return texture_.get(); }
    const std::shared_ptr<Texture>& shared() const { return texture_; }
    explicit operator bool() const { return static_cast<bool>(texture_); }
    bool operator==(const TextureRef& o) const { return texture_ == o.texture_; }

  private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine::ui
