/*
 * Packs glyph bitmaps into square pages, each divided into horizontal shelves that fill from left
 * to right. Add tries the existing pages in order and opens a new one when none has room, while
 * Place reserves the spot within a page. The pages and their shelf states are parallel arrays and
 * must grow and clear together.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstddef>

namespace engine::text {

namespace {
// Empty pixels kept to the right of and below each glyph, so that neighbours do not touch.
constexpr int kPadding = 1;
}

bool GlyphAtlas::Place(int page, int w, int h, int& x, int& y) {
    auto& st = state_[static_cast<size_t>(page)];
    for (auto& s : st.shelves) {
        // A shelf is reused only if it is not much taller than the glyph, which limits wasted
        // space: a height of 20 accepts shelves from 20 to 32.
        if (h <= s.height && s.height <= h + h / 2 + 2 && s.x + w <= pageSize_) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (st.nextY + h > pageSize_ || w > pageSize_) return false;
    st.shelves.push_back({st.nextY, h, w});
    x = 0;
    y = st.nextY;
    st.nextY += h;
    return true;
}

AtlasRegion GlyphAtlas::Add(int width, int height, const uint8_t* pixels) {
    AtlasRegion r;
    // A blank bitmap is a success, so it gets page 0 with zero size instead of -1. The first page
    // is created if needed so that index 0 exists.
    if (width <= 0 || height <= 0) {
        r.page = 0;
        if (pages_.empty()) {
            pages_.push_back(
                {pageSize_, std::vector<uint8_t>(static_cast<size_t>(pageSize_) * pageSize_), 1});
            state_.emplace_back();
        }
        return r;
    }
    int w = width + kPadding, h = height + kPadding;
    if (w > pageSize_ || h > pageSize_) return r;
    int x = 0, y = 0, page = -1;
    for (int p = 0; p < static_cast<int>(pages_.size()); ++p)
        if (Place(p, w, h, x, y)) {
            page = p;
            break;
        }
    if (page < 0) {
        pages_.push_back({pageSize_, std::vector<uint8_t>(static_cast<size_t>(pageSize_) * pageSize_), 0});
        state_.emplace_back();
        page = static_cast<int>(pages_.size()) - 1;
        if (!Place(page, w, h, x, y)) return r;
    }
    auto& pg = pages_[static_cast<size_t>(page)];
    for (int row = 0; row < height; ++row)
        std::copy(pixels + static_cast<std::ptrdiff_t>(row) * width,
                  pixels + static_cast<std::ptrdiff_t>(row + 1) * width,
                  pg.pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * pageSize_ + x);
    // Tells the renderer that its copy of this page is out of date.
    ++pg.version;
    r.page = page;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}

void GlyphAtlas::Clear() {
    pages_.clear();
    state_.clear();
}

}  // namespace engine::text
