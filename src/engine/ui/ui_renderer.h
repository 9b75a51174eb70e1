#pragma once
// Draws a UI mesh with OpenGL 3.3 core over whatever is in the frame buffer: one shader, a
// dynamic vertex buffer, textures uploaded on first use and again when they change, font atlas
// pages as single-channel coverage textures. Needs a current GL context.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/ui/ui_mesh.h"

namespace engine::ui {

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    void Draw(const UiMesh& mesh, int drawableWidth, int drawableHeight);
    size_t textureCount() const { return textures_.size() + fontPages_.size(); }

  private:
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
        std::weak_ptr<Texture> source;
    };
    unsigned Bind(const UiTextureKey& key, bool& coverage);
    void Collect();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int uScreen_ = -1, uTex_ = -1, uCoverage_ = -1;
    unsigned white_ = 0;
    int64_t frame_ = 0;
    std::map<uint64_t, GpuTexture> textures_;
    std::map<std::tuple<uint64_t, uint64_t, int>, GpuTexture> fontPages_;  // font id, generation, page
};

}  // namespace engine::ui
