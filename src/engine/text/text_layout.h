#pragma once
// Shapes a (rich) text with HarfBuzz, choosing per character the first face of the font atlas
// that has it, then breaks it into lines (at spaces, and between CJK characters) and aligns it
// in a rectangle. Positions are canvas units from the rectangle's top-left corner, y up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/rich_text.h"

namespace engine::text {

class FontAsset;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct TextLayoutSettings {
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    glm::vec2 size{0.0f};      // the rectangle; wrapping needs a width above 0
};

struct LaidGlyph {
    int face = 0;
    uint32_t glyph = 0;
    glm::vec2 position{0.0f};  // pen on the baseline
    float size = 0.0f;         // font size of this glyph
    uint16_t style = 0;        // index into TextLayout::styles
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextStyle> styles;
    int lineCount = 0;
    int missingGlyphs = 0;        // characters no face of the atlas has (drawn as empty boxes)
    float width = 0.0f;           // widest line as laid out
    float height = 0.0f;          // all lines as laid out
    float preferredWidth = 0.0f;  // widest line without wrapping
    bool truncated = false;
};

// An unloaded font gives an empty layout.
TextLayout LayoutText(FontAsset& font, std::string_view text, const TextLayoutSettings& settings);

}  // namespace engine::text
