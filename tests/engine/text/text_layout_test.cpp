/*
 * Checks the path from text to placed glyphs: decoding UTF-8, parsing tags, formatting numbers,
 * finding fonts and laying out lines. The layout tests share two font assets that are loaded on
 * first use, and the test that unloads a font makes one of its own. Positions are measured from
 * the top left of the box, with y going negative downwards.
 */
#include <gtest/gtest.h>

#include "engine/text/font_asset.h"
#include "engine/text/font_library.h"
#include "engine/text/format.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

using namespace engine::text;

namespace {

// The asset is made once and never freed, so tests can share it without loading it each time. The
// check after it loads the font again should it have been unloaded.
FontAsset& Latin() {
    static FontAsset* f = [] {
        auto* a = new FontAsset();
        a->fontFile = "NotoSans-Regular.ttf";
        a->fallbacks = {{"DejaVuSans.ttf", 0}};
        return a;
    }();
    if (!f->isLoaded()) f->Load();
    return *f;
}

FontAsset& Japanese() {
    static FontAsset* f = [] {
        auto* a = new FontAsset();
        a->fontFile = "NotoSansCJK-Regular.ttc";
        // A .ttc file holds several faces, so an index has to pick one.
        a->faceIndex = 0;
        a->language = "ja";
        return a;
    }();
    if (!f->isLoaded()) f->Load();
    return *f;
}

TEST(RichText, TagsStyleTheTextAndUnknownOnesStayAsWritten) {
    auto t = ParseRichText("a<color=#FF0000FF>b</color><b>c</b><wave>d</wave><size=50%>e", true);
    EXPECT_EQ(ToUtf8(t.chars), "abc<wave>d</wave>e");
    // styleOf has one entry per remaining character and points into styles. Tags that were
    // understood are gone from the text, so index 1 is "b".
    ASSERT_TRUE(t.styles[t.styleOf[1]].color.has_value());
    EXPECT_EQ(*t.styles[t.styleOf[1]].color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(t.styles[t.styleOf[0]].color.has_value());
    EXPECT_TRUE(t.styles[t.styleOf[2]].bold);
    // The size tag is never closed, so it applies up to the end of the text.
    EXPECT_FLOAT_EQ(t.styles[t.styleOf.back()].sizeScale, 0.5f);
    auto plain = ParseRichText("a<color=red>b", false);
    EXPECT_EQ(ToUtf8(plain.chars), "a<color=red>b");
    EXPECT_EQ(StripRichText("<color=#ABC>x</color><br>y"), "x\ny");
}

TEST(RichText, ColourValues) {
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 color;
    };
    // Three, six or eight digits are accepted, and without alpha digits the colour is opaque.
    // Quotes around a value are dropped; five digits, bad digits and unknown names give nothing.
    const Case cases[] = {
        {"#FF0000FF", true, {1, 0, 0, 1}}, {"#00ff00", true, {0, 1, 0, 1}}, {"#FFF", true, {1, 1, 1, 1}},
        {"\"blue\"", true, {0, 0, 1, 1}},  {"#12345", false, {}},           {"#GG0000", false, {}},
        {"chartreuse", false, {}}};
    for (auto& c : cases) {
        auto r = ParseTagColor(c.text);
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (r && c.ok) {
            EXPECT_EQ(*r, c.color) << c.text;
        }
    }
}

TEST(Format, NumbersAndTimesIgnoreTheMachineLocale) {
    EXPECT_EQ(Format::Number(2.5f), "2.5");
    EXPECT_EQ(Format::Number(8.0f), "8");
    EXPECT_EQ(Format::Number(0.1f), "0.1");
    EXPECT_EQ(Format::Number(-3.25), "-3.25");
    EXPECT_EQ(Format::Integer(-45), "-45");
    EXPECT_EQ(Format::Fixed(2.345, 2), "2.35");
    EXPECT_EQ(Format::HoursMinutesSeconds(5400), "1:30:00");
    // Part of a second is cut off, not rounded up, so 59.9 shows as 59. Negative times count as
    // zero.
    EXPECT_EQ(Format::HoursMinutesSeconds(59.9), "0:00:59");
    EXPECT_EQ(Format::HoursMinutesSeconds(-5), "0:00:00");
    EXPECT_EQ(Format::ClockTime(3 * 3600 + 7 * 60 + 9), "03:07:09");
}

TEST(FontLibrary, FontsAreNamedByFileNameOnly) {
    auto& lib = FontLibrary::Get();
    EXPECT_FALSE(lib.FindFontFile("NotoSans-Regular.ttf").empty());
    // A path is refused even where the file exists; only a bare file name is looked up.
    EXPECT_TRUE(lib.FindFontFile("/etc/passwd").empty());
    EXPECT_TRUE(lib.FindFontFile("../../etc/passwd").empty());
    EXPECT_TRUE(lib.FindFontFile("NoSuchFont.ttf").empty());
    EXPECT_FALSE(lib.OpenFace("NoSuchFont.ttf", 0));
}

TEST(TextLayout, WrapsAtSpacesAndAlignsLines) {
    TextLayoutSettings s;
    s.fontSize = 20;
    s.size = {120, 200};
    auto one = LayoutText(Latin(), "Hello", s);
    EXPECT_EQ(one.lineCount, 1);
    auto many = LayoutText(Latin(), "Hello there, dear player of the game", s);
    EXPECT_GT(many.lineCount, 2);
    EXPECT_LE(many.width, 120.5f);
    // The preferred width is that of the text before wrapping, so it may exceed the box.
    EXPECT_GT(many.preferredWidth, 120.0f);
    // Right alignment: the first glyph of a short line starts away from the left edge.
    s.alignment = TextAlignment::TopRight;
    auto right = LayoutText(Latin(), "Hi", s);
    ASSERT_FALSE(right.glyphs.empty());
    EXPECT_GT(right.glyphs.front().position.x, 80.0f);
    // Bottom alignment puts the baseline near the rect's bottom (y is down from the top, negative).
    s.alignment = TextAlignment::BottomLeft;
    auto bottom = LayoutText(Latin(), "Hi", s);
    EXPECT_LT(bottom.glyphs.front().position.y, -180.0f);
}

TEST(TextLayout, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
    TextLayoutSettings s;
    s.fontSize = 20;
    // At size 20 ten characters take 200, and the spare 5 absorbs rounding without making room for
    // an eleventh.
    s.size = {205, 400};  // ten full-width characters
    auto lay = LayoutText(Japanese(), "あいうえおかきくけこ。さしすせそ", s);
    EXPECT_EQ(lay.missingGlyphs, 0);
    EXPECT_EQ(lay.lineCount, 2);
    // "。" does not start the second line: "こ" moves down with it.
    ASSERT_GE(lay.glyphs.size(), 10u);
    float firstLineY = lay.glyphs.front().position.y;
    int onFirst = 0;
    for (auto& g : lay.glyphs)
        if (g.position.y == firstLineY) ++onFirst;
    // Ten would fit, but the eleventh is the closing mark, which may not begin a line. The tenth
    // moves down with it and nine remain.
    EXPECT_EQ(onFirst, 9);
}

TEST(TextLayout, EllipsisAndTruncateCutWhatDoesNotFit) {
    TextLayoutSettings s;
    s.fontSize = 20;
    // A height of 30 has room for one line at size 20, so the rest must be cut.
    s.size = {100, 30};
    s.overflow = TextOverflow::Ellipsis;
    auto lay = LayoutText(Latin(), "one two three four five six seven", s);
    EXPECT_EQ(lay.lineCount, 1);
    EXPECT_TRUE(lay.truncated);
    EXPECT_LE(lay.width, 100.5f);
    EXPECT_EQ(lay.glyphs.back().glyph, Latin().face(0)->GlyphIndex(0x2026));
    s.overflow = TextOverflow::Overflow;
    EXPECT_GT(LayoutText(Latin(), "one two three four five six seven", s).lineCount, 1);
}

TEST(TextLayout, FallbackFacesFillWhatThePrimaryLacks) {
    TextLayoutSettings s;
    s.fontSize = 20;
    auto lay = LayoutText(Latin(), "OK \u2713", s);  // the check mark is only in DejaVu
    EXPECT_EQ(lay.missingGlyphs, 0);
    bool usedFallback = false;
    for (auto& g : lay.glyphs)
        usedFallback |= g.face == 1;
    EXPECT_TRUE(usedFallback);
    // Latin fonts have no Japanese: those count as missing (empty boxes).
    EXPECT_GT(LayoutText(Latin(), "日本語", s).missingGlyphs, 0);
}

TEST(TextLayout, AnUnloadedFontLaysOutNothing) {
    // A separate asset, because this test unloads it and must not disturb the shared ones.
    FontAsset f;
    f.fontFile = "NotoSans-Regular.ttf";
    TextLayoutSettings s;
    EXPECT_TRUE(LayoutText(f, "Hello", s).glyphs.empty());
    ASSERT_TRUE(f.Load());
    uint64_t g1 = f.generation();
    EXPECT_FALSE(LayoutText(f, "Hello", s).glyphs.empty());
    ASSERT_NE(f.GetGlyph(0, f.face(0)->GlyphIndex('H'), 24, false), nullptr);
    f.Unload();
    // The number changes with the unload, so anyone who kept glyphs from before can tell that they
    // are stale.
    EXPECT_NE(f.generation(), g1);
    EXPECT_EQ(f.GetGlyph(0, 1, 24, false), nullptr);
    EXPECT_EQ(f.atlas(), nullptr);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // The first two bytes of a three-byte character, cut short, become a single replacement
    // character, not one for each byte.
    EXPECT_EQ(ToUtf32("a\xE3\x81"), std::u32string(U"a\uFFFD"));
    // 0xFF cannot occur in UTF-8; it is replaced alone and the "z" after it survives.
    EXPECT_EQ(ToUtf32("\xFFz"), std::u32string(U"\uFFFDz"));
    EXPECT_EQ(ToUtf8(ToUtf32("日本 ok")), "日本 ok");
}

}  // namespace
