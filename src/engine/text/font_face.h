#pragma once
// One face of a font file: the FreeType face that rasterises glyphs and the HarfBuzz font that
// shapes text. Shaping runs at the face's design units, so one shape serves every size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine::text {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;                 // pixels from the pen to the bitmap's left edge
    int top = 0;                  // pixels from the baseline up to the bitmap's top edge
    std::vector<uint8_t> pixels;  // coverage, row-major, top row first
};

class FontFace {
  public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& file() const { return file_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return family_; }

    hb_font_t* hbFont() const { return hbFont_; }
    int unitsPerEm() const { return upem_; }
    // Design units; descender is negative.
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    int lineGap() const { return lineGap_; }

    bool HasGlyph(char32_t codepoint) const;
    uint32_t GlyphIndex(char32_t codepoint) const;
    // Renders a glyph at a pixel size; bold thickens the outline.
    bool Render(uint32_t glyph, int pixelSize, bool bold, GlyphBitmap& out);

  private:
    friend class FontLibrary;
    FontFace() = default;
    std::string file_;
    int faceIndex_ = 0;
    std::string family_;
    FT_Face ftFace_ = nullptr;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    int upem_ = 1000;
    int ascender_ = 0;
    int descender_ = 0;
    int lineGap_ = 0;
    int currentPixelSize_ = 0;
};

}  // namespace engine::text
