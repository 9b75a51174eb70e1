#pragma once
// A 2D texture: RGBA pixels kept in memory and uploaded by the renderer when first drawn or
// changed. Texture files load from data/ on first use and stay for the run.
#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/render/image.h"

namespace engine {

class Texture2D : public Asset {
    ENGINE_TYPE(Texture2D, Asset)
  public:
    // A texture file under data/ ("textures/wood.png"), loaded once; an error when missing.
    static Result<Texture2D*> Load(const std::string& path);
    // A texture made in code, owned by the asset database.
    static Texture2D* Create(Image image, const std::string& name);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    void SetImage(Image image);
    // Bumped when the pixels change, so the renderer uploads again.
    unsigned version() const { return version_; }

    void Serialize(Archive& a) override;
    void OnLoaded() override;

  private:
    Image image_;
    std::string file_;
    unsigned version_ = 1;
};

}  // namespace engine
