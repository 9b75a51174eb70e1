#pragma once
// A sprite: a rectangle of a texture with optional nine-slice borders. Sprites come from PNG
// files ("ui/icons/coin.png", the whole image) or from sprite sheets ("ui/sheets/menu.json#button").
// A sheet is {"texture": "ui/sheets/menu.png", "sprites": {"button": {"rect": [x, y, w, h],
// "border": [left, bottom, right, top], "pixelsPerUnit": 100}}} with rectangles in pixels from
// the image's top-left corner.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/json.h"
#include "engine/core/result.h"
#include "engine/math/rect.h"
#include "engine/ui/texture.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    std::string path;
    std::shared_ptr<Texture> texture;
    Rect rect;               // pixels, from the texture's top-left corner
    glm::vec4 border{0.0f};  // left, bottom, right, top in pixels
    float pixelsPerUnit = 100.0f;

    // Texture coordinates: u from the left, v from the top row.
    glm::vec4 uv() const;  // u0, v0 (top), u1, v1 (bottom)

    static Result<std::shared_ptr<const Sprite>> Load(const std::string& path);
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

// A sprite field of a component or asset: written as the sprite's path, or null.
class SpriteRef {
  public:
    SpriteRef() = default;
    SpriteRef(std::shared_ptr<const Sprite> s) : sprite_(std::move(s)) {}
    static Result<SpriteRef> FromJson(const Json& j);
    Json ToJson() const;

    const Sprite* get() const { return sprite_.get(); }
    const Sprite* operator->() const { return sprite_.get(); }
    const std::shared_ptr<const Sprite>& shared() const { return sprite_; }
    explicit operator bool() const { return static_cast<bool>(sprite_); }
    bool operator==(const SpriteRef& o) const { return sprite_ == o.sprite_; }

  private:
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine::ui
