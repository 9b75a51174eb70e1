#pragma once
// Geometry of one frame of UI: quads and triangles in screen pixels (origin bottom-left), in
// batches that share a texture and a clip rectangle. Built by the graphics, drawn by the renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/math/rect.h"

namespace engine::text {
class FontAsset;
}

namespace engine::ui {

class Texture;

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// What a batch samples: a texture, a page of a font atlas (coverage), or plain white.
struct UiTextureKey {
    std::shared_ptr<Texture> texture;  // null with no font: white
    const text::FontAsset* font = nullptr;
    uint64_t fontGeneration = 0;
    int fontPage = 0;
    bool operator==(const UiTextureKey& o) const {
        return texture == o.texture && font == o.font && fontGeneration == o.fontGeneration &&
               fontPage == o.fontPage;
    }
};

struct UiBatch {
    UiTextureKey texture;
    bool clipped = false;
    Rect clip;  // screen pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiMesh {
  public:
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Starts a new batch when texture or clip differ from the last one.
    void Use(const UiTextureKey& texture, const Rect* clip);
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};

inline void UiMesh::Use(const UiTextureKey& texture, const Rect* clip) {
    if (!batches.empty()) {
        auto& b = batches.back();
        bool sameClip = b.clipped == (clip != nullptr) && (!clip || b.clip == *clip);
        if (b.texture == texture && sameClip) return;
        if (b.indexCount == 0) {
            b.texture = texture;
            b.clipped = clip != nullptr;
            if (clip) b.clip = *clip;
            return;
        }
    }
    UiBatch b;
    b.texture = texture;
    b.clipped = clip != nullptr;
    if (clip) b.clip = *clip;
    b.firstIndex = static_cast<uint32_t>(indices.size());
    batches.push_back(b);
}

inline void UiMesh::AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
    if (batches.empty()) Use({}, nullptr);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(bl);
    vertices.push_back(tl);
    vertices.push_back(tr);
    vertices.push_back(br);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    batches.back().indexCount += 6;
}

inline void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    if (batches.empty()) Use({}, nullptr);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (uint32_t i : {0u, 1u, 2u})
        indices.push_back(base + i);
    batches.back().indexCount += 3;
}

}  // namespace engine::ui
