#pragma once
// Draws a UI mesh with OpenGL 3.3 core: over whatever is in the frame buffer (screen-space
// canvases, in pixels), or into the scene with depth testing (a world-space canvas, in canvas
// units through its object's matrix). One shader, a dynamic vertex buffer, textures uploaded on
// first use and again when they change, font atlas pages as single-channel coverage textures.
// Needs a current GL context.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include <glm/mat4x4.hpp>

#include "engine/ui/ui_mesh.h"

namespace engine::ui {

class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    void Draw(const UiMesh& mesh, int drawableWidth, int drawableHeight);
    // Into the bound scene target: tested against its depth without writing it, clips ignored.
    void DrawWorld(const UiMesh& mesh, const glm::mat4& toClip);
    size_t textureCount() const { return textures_.size() + fontPages_.size(); }

  private:
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
        std::weak_ptr<Texture> source;
    };
    unsigned Bind(const UiTextureKey& key, bool& coverage);
    void DrawBatches(const UiMesh& mesh, const glm::mat4& toClip, bool clip);
    void Collect();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int uMatrix_ = -1, uTex_ = -1, uCoverage_ = -1;
    unsigned white_ = 0;
    int64_t frame_ = 0;
    std::map<uint64_t, GpuTexture> textures_;
    std::map<std::tuple<uint64_t, uint64_t, int>, GpuTexture> fontPages_;  // font id, generation, page
};

}  // namespace engine::ui
