/*
 * Lays out a styled string in a box: parses the tags, picks a face and size per character, shapes
 * runs with HarfBuzz, breaks lines, applies the overflow mode and places glyphs. Shaping comes
 * before line breaking, so breaks work on advances summed per source character, and the character
 * index ties glyphs, sizes, styles and lines together. Positions start at the top left of the box
 * with y pointing up, so lines go down into negative y. Glyph rendering is left to the caller;
 * only face, glyph index, position, size and style come out.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include <hb.h>

#include "engine/text/font_asset.h"

namespace engine::text {

namespace {

// Characters that are trimmed at line ends and not drawn. The no-break space 0x00A0 belongs here,
// but not in IsBreakingSpace, so a line does not break at it.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0;
}

bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces between words: a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0x1100 && c <= 0x11FF);
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
    static const std::u32string_view kSet =
        U"、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝〕〉》」』】〙〗〟ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ"
        U"ヵヶ!),.:;?]}%";
    return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static const std::u32string_view kSet = U"（［｛〔〈《「『【〘〖〝([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// A shaped glyph with distances already scaled to its size; ch is the index of the source
// character it came from.
struct ShapedGlyph {
    int face;
    uint32_t glyph;
    float advance;  // at the glyph's size
    float xOffset, yOffset;
    size_t ch;
};

// One buffer is reused for every run. Each call clears it, so the glyph arrays of a run must be
// read before the next call.
hb_buffer_t* Buffer() {
    static hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_clear_contents(buf);
    return buf;
}

}  // namespace

// Returns a default layout when the font is not loaded or the parsed text is empty. The box size
// limits wrapping and overflow only where it is above zero, but alignment uses it as given.
TextLayout LayoutText(FontAsset& font, std::string_view text, const TextLayoutSettings& st) {
    TextLayout out;
    if (!font.isLoaded() || font.faceCount() == 0) return out;
    StyledText styled = ParseRichText(text, st.richText);
    out.styles = styled.styles;
    const auto& chars = styled.chars;
    const size_t n = chars.size();
    if (n == 0) return out;

    const FontFace* primary = font.face(0);
    const float upem = static_cast<float>(primary->unitsPerEm());
    const float ascUnit = static_cast<float>(primary->ascender()) / upem;
    // Line height comes from the primary face alone, so a fallback glyph does not change the
    // spacing. The descender is negative and therefore subtracted: 800, -200 and a gap of 0 in
    // 1000 units give 1.0 times the font size.
    const float lineUnit =
        static_cast<float>(primary->ascender() - primary->descender() + primary->lineGap()) / upem;
    const float baseSize = std::max(st.fontSize, 0.0f);

    std::vector<float> sizeOf(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& s = styled.styles[styled.styleOf[i]];
        sizeOf[i] = s.absoluteSize > 0.0f ? s.absoluteSize : baseSize * s.sizeScale;
    }

    // Faces: spaces and marks stay with the face before them so runs do not split needlessly.
    std::vector<int> faceOf(n, 0);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = chars[i];
        bool joiner = IsSpace(c) || (hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
                                     HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK);
        // A combining mark can only be positioned on its base if both are shaped in the same run,
        // hence the same face. If that face lacks the character, the normal search decides.
        if (joiner && i > 0 && font.face(faceOf[i - 1])->HasGlyph(c))
            faceOf[i] = faceOf[i - 1];
        else
            faceOf[i] = font.FaceFor(c);
    }

    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(n);
    std::vector<float> charAdvance(n, 0.0f);
    for (size_t start = 0; start < n;) {
        if (chars[start] == U'\n') {
            ++start;
            continue;
        }
        size_t end = start + 1;
        // A run ends at a newline or a change of face. Size and style changes do not split it, as
        // shaping is done in design units and scaled per glyph afterwards.
        while (end < n && chars[end] != U'\n' && faceOf[end] == faceOf[start])
            ++end;
        FontFace* face = font.face(faceOf[start]);
        hb_buffer_t* buf = Buffer();
        // Passing the full text with a range lets HarfBuzz see the neighbouring characters, which
        // matters for joining scripts, and makes cluster values indices into chars.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(chars.data()), static_cast<int>(n),
                            static_cast<unsigned>(start), static_cast<int>(end - start));
        hb_buffer_set_language(buf, font.hbLanguage());
        // Fills in only what is still unset, such as script and direction, so the font's language
        // has to be set before it.
        hb_buffer_guess_segment_properties(buf);
        hb_shape(face->hbFont(), buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        const float faceUpem = static_cast<float>(face->unitsPerEm());
        for (unsigned g = 0; g < count; ++g) {
            // The cluster names the first character a glyph stands for. With a ligature that
            // character receives the full advance and the others keep 0.
            size_t ch = std::min<size_t>(info[g].cluster, n - 1);
            float k = sizeOf[ch] / faceUpem;
            ShapedGlyph sg{faceOf[start],
                           info[g].codepoint,
                           static_cast<float>(pos[g].x_advance) * k,
                           static_cast<float>(pos[g].x_offset) * k,
                           static_cast<float>(pos[g].y_offset) * k,
                           ch};
            // Glyph 0 means that the face has no glyph for the character; spaces and control
            // characters are not counted as missing.
            if (sg.glyph == 0 && !IsSpace(chars[ch]) && chars[ch] >= 0x20) ++out.missingGlyphs;
            charAdvance[ch] += sg.advance;
            glyphs.push_back(sg);
        }
        start = end;
    }

    // Tells whether a line may end after character i. Before a space the answer is no, so the
    // break falls behind the space and the space stays on the upper line. Next to a CJK character
    // a break is allowed unless punctuation rules forbid it.
    auto breakAfter = [&](size_t i) {
        char32_t c = chars[i];
        if (IsBreakingSpace(c) || c == U'-') return true;
        if (i + 1 >= n) return false;
        char32_t next = chars[i + 1];
        if (IsBreakingSpace(next)) return false;
        return (IsCjk(c) || IsCjk(next)) && !NoBreakBefore(next) && !NoBreakAfter(c);
    };

    // Lines as character ranges [first, last).
    struct Line {
        size_t first, last;
    };
    std::vector<Line> lines;
    const bool wrap = st.wrap && st.size.x > 0.0f;
    {
        size_t start = 0;
        float width = 0.0f;
        // SIZE_MAX means that the current line has no break opportunity yet.
        size_t lastBreak = SIZE_MAX;
        float paragraph = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            char32_t c = chars[i];
            if (c == U'\n') {
                lines.push_back({start, i});
                start = i + 1;
                width = 0.0f;
                lastBreak = SIZE_MAX;
                // The preferred width is that of the widest paragraph without wrapping, trailing
                // spaces included.
                out.preferredWidth = std::max(out.preferredWidth, paragraph);
                paragraph = 0.0f;
                continue;
            }
            float w = charAdvance[i];
            // Spaces may hang over the edge, and a line takes at least one character however
            // narrow the box is. The 0.01 absorbs rounding, so text measured at exactly the box
            // width does not wrap.
            if (wrap && i > start && !IsBreakingSpace(c) && width + w > st.size.x + 0.01f) {
                // Cuts behind the last break, or before this character if a single word fills the
                // line. With "hello world" at 10 per character and a limit of 80, the r at index 8
                // overflows: the cut is at 6, and "wo" moves down with a width of 20.
                size_t cut = lastBreak != SIZE_MAX && lastBreak >= start ? lastBreak + 1 : i;
                lines.push_back({start, cut});
                start = cut;
                width = 0.0f;
                for (size_t k = start; k < i; ++k)
                    width += charAdvance[k];
                lastBreak = SIZE_MAX;
            }
            width += w;
            paragraph += w;
            if (breakAfter(i)) lastBreak = i;
        }
        // Added even when empty, so text ending in a newline has a blank last line.
        lines.push_back({start, n});
        out.preferredWidth = std::max(out.preferredWidth, paragraph);
    }

    // Trailing spaces do not count, so centred and right-aligned lines line up by their visible
    // text.
    auto lineWidth = [&](const Line& l) {
        size_t last = l.last;
        while (last > l.first && IsSpace(chars[last - 1]))
            --last;
        float w = 0.0f;
        for (size_t k = l.first; k < last; ++k)
            w += charAdvance[k];
        return w;
    };
    auto lineSize = [&](const Line& l) {
        float s = 0.0f;
        for (size_t k = l.first; k < l.last; ++k)
            s = std::max(s, sizeOf[k]);
        // An empty line takes the size of the newline that ends it, or the base size at the end of
        // the text.
        if (s <= 0.0f) s = l.first < n ? sizeOf[l.first] : baseSize;
        if (s <= 0.0f) s = baseSize;
        return s;
    };

    std::vector<float> heights(lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
        heights[k] = lineSize(lines[k]) * lineUnit * std::max(st.lineSpacing, 0.0f);

    size_t keep = lines.size();
    if (st.overflow != TextOverflow::Overflow && st.size.y > 0.0f) {
        float total = 0.0f;
        keep = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            // The first line is kept even if it is taller than the box; the 0.5 tolerates rounding
            // in the summed heights.
            if (k > 0 && total + heights[k] > st.size.y + 0.5f) break;
            total += heights[k];
            keep = k + 1;
        }
        out.truncated = keep < lines.size();
    }

    // Ellipsis: the last kept line loses characters until "…" fits.
    ShapedGlyph ellipsis{};
    bool addEllipsis = false;
    if (out.truncated && st.overflow == TextOverflow::Ellipsis && keep > 0) {
        Line& l = lines[keep - 1];
        int face = font.FaceFor(0x2026);
        ellipsis.face = face;
        ellipsis.glyph = font.face(face)->GlyphIndex(0x2026);
        float size = lineSize(l);
        ellipsis.advance =
            static_cast<float>(hb_font_get_glyph_h_advance(font.face(face)->hbFont(), ellipsis.glyph)) *
            size / static_cast<float>(font.face(face)->unitsPerEm());
        // Without a box width nothing has to give way, so the limit is practically infinite.
        float limit = st.size.x > 0.0f ? st.size.x : 1e30f;
        // Can empty the line in a very narrow box, which leaves just the ellipsis.
        while (l.last > l.first && lineWidth(l) + ellipsis.advance > limit)
            --l.last;
        // Moves the ellipsis directly behind the last visible character.
        while (l.last > l.first && IsSpace(chars[l.last - 1]))
            --l.last;
        addEllipsis = true;
    }

    float total = 0.0f;
    for (size_t k = 0; k < keep; ++k)
        total += heights[k];
    // Alignment values count row by row through a 3 x 3 grid, so the enum order matters: 5 gives
    // column 2 and row 1, right and middle.
    int col = static_cast<int>(st.alignment) % 3;
    int row = static_cast<int>(st.alignment) / 3;
    // With a box height of 100 and 40 of text, the first line starts at 0 for top, -30 for middle
    // and -60 for bottom.
    float top = row == 0 ? 0.0f : row == 1 ? -(st.size.y - total) * 0.5f : -(st.size.y - total);

    // Glyphs are in character order for left-to-right text; walk them alongside the lines.
    size_t gi = 0;
    for (size_t k = 0; k < keep; ++k) {
        const Line& l = lines[k];
        float lw = lineWidth(l) + (addEllipsis && k + 1 == keep ? ellipsis.advance : 0.0f);
        out.width = std::max(out.width, lw);
        float x = col == 0 ? 0.0f : col == 1 ? (st.size.x - lw) * 0.5f : st.size.x - lw;
        // At size 36 with ascUnit 0.8, lineUnit 1.0 and line spacing 1.5, the line is 54 high. Of
        // the 18 extra, 9 go above, so the baseline lies 28.8 + 9 = 37.8 below top.
        float size = lineSize(l);
        // Extra spacing is shared above and below the line.
        float baseline = top - ascUnit * size - (heights[k] - lineUnit * size) * 0.5f;
        while (gi < glyphs.size() && glyphs[gi].ch < l.first)
            ++gi;
        // gi carries on from line to line and stops at l.last, so characters cut for the ellipsis
        // are not placed.
        for (; gi < glyphs.size() && glyphs[gi].ch < l.last; ++gi) {
            const auto& g = glyphs[gi];
            LaidGlyph lg;
            lg.face = g.face;
            lg.glyph = g.glyph;
            lg.position = {x + g.xOffset, baseline + g.yOffset};
            lg.size = sizeOf[g.ch];
            lg.style = styled.styleOf[g.ch];
            // Spaces move the pen but are not output.
            if (!IsSpace(chars[g.ch])) out.glyphs.push_back(lg);
            x += g.advance;
        }
        if (addEllipsis && k + 1 == keep) {
            LaidGlyph lg;
            lg.face = ellipsis.face;
            lg.glyph = ellipsis.glyph;
            lg.position = {x, baseline};
            lg.size = size;
            // The ellipsis looks like the character before it, or takes the plain style when the
            // line was emptied.
            lg.style = l.last > l.first ? styled.styleOf[l.last - 1] : 0;
            out.glyphs.push_back(lg);
        }
        top -= heights[k];
    }
    // Line count and height cover only the kept lines, whereas preferredWidth and missingGlyphs
    // were gathered from the whole text.
    out.lineCount = static_cast<int>(keep);
    out.height = total;
    return out;
}

}  // namespace engine::text
