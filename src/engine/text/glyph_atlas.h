#pragma once
// Coverage bitmaps of rendered glyphs packed into square pages (shelf packing). Pages grow on
// demand; each page counts its changes so the renderer uploads only what changed.
#include <cstdint>
#include <vector>

namespace engine::text {

struct AtlasPage {
    int size = 0;
    std::vector<uint8_t> pixels;  // size x size coverage, top row first
    uint64_t version = 0;
};

struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024) : pageSize_(pageSize) {}

    // Copies a bitmap into the atlas; a region of page -1 when it cannot fit a page at all.
    AtlasRegion Add(int width, int height, const uint8_t* pixels);
    const std::vector<AtlasPage>& pages() const { return pages_; }
    int pageSize() const { return pageSize_; }
    void Clear();

  private:
    struct Shelf {
        int y, height, x;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(int page, int w, int h, int& x, int& y);

    int pageSize_;
    std::vector<AtlasPage> pages_;
    std::vector<PageState> state_;
};

}  // namespace engine::text
