/*
 * Lays a string out with a font and adds one textured quad per visible glyph to the UI mesh, plus
 * one for its shadow if the material has one. Populate takes glyph positions from layout(), which
 * works them out again only when a key of its inputs differs, then fetches each glyph at its size
 * on screen. The preferred sizes bypass that cache and lay the text out afresh through LayoutFor.
 * Layout and drawing both take their font from activeFont, so they fall back to the default font
 * together.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Text);

void Text::Serialize(Archive& a) {
    Super::Serialize(a);
    a("text", text);
    a("font", font);
    a("fontSharedMaterial", fontSharedMaterial);
    a("fontSize", fontSize);
    a("alignment", alignment);
    a("enableWordWrapping", enableWordWrapping);
    a("overflowMode", overflowMode);
    a("richText", richText);
    a("lineSpacing", lineSpacing);
    a("fontStyle", fontStyle);
}

text::FontAsset* Text::activeFont() {
    if (auto* f = font.get(); f && f->isLoaded()) {
        warnedUnloaded_ = false;
        return f;
    }
    // The flag keeps the warning to one per unloaded spell: it is cleared only when a loaded font
    // is seen again. A text with no font assigned uses the default without a warning.
    if (font && !warnedUnloaded_) {
        warnedUnloaded_ = true;
        Log::Warning("text \"{}\": font atlas \"{}\" is not loaded; drawing with the default font",
                     gameObject() ? gameObject()->name() : name(), font->path());
    }
    return text::FontAsset::Default();
}

std::string Text::DisplayText() const {
    if (!(fontStyle & (FontStyles::UpperCase | FontStyles::LowerCase))) return text;
    std::string s = text;
    bool upper = fontStyle & FontStyles::UpperCase;
    for (auto& c : s)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whatever layout() passes to the layout call must also be in this key, or a change to it would
// keep showing the old layout. The generation catches a font that changes behind the same pointer.
// Colour and material are absent because they do not affect positions.
Text::Key Text::MakeKey(glm::vec2 rectSize) {
    Key k;
    k.text = text;
    auto* f = activeFont();
    k.font = f;
    k.generation = f ? f->generation() : 0;
    k.size = fontSize;
    k.lineSpacing = lineSpacing;
    k.alignment = static_cast<int>(alignment);
    k.overflow = static_cast<int>(overflowMode);
    k.style = fontStyle;
    k.wrap = enableWordWrapping;
    k.rich = richText;
    k.rect = rectSize;
    return k;
}

text::TextLayout Text::LayoutFor(float width) {
    auto* f = activeFont();
    if (!f) return {};
    text::TextLayoutSettings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = enableWordWrapping;
    // Measuring ignores overflowMode and passes a height of zero, so the result does not depend on
    // the rect's current height.
    s.overflow = text::TextOverflow::Overflow;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.size = {width, 0.0f};
    return text::LayoutText(*f, DisplayText(), s);
}

const text::TextLayout& Text::layout() {
    auto* rt = rectTransform();
    glm::vec2 size = rt ? rt->rect().size() : glm::vec2(0.0f);
    Key k = MakeKey(size);
    if (hasLayout_ && k == key_) return layout_;
    key_ = k;
    hasLayout_ = true;
    // Clearing first means that a text without a font caches an empty layout. Callers get a
    // reference to this member, so a later call with a changed key overwrites what they hold.
    layout_ = {};
    if (auto* f = activeFont()) {
        text::TextLayoutSettings s;
        s.fontSize = fontSize;
        s.alignment = alignment;
        s.wrap = enableWordWrapping;
        s.overflow = overflowMode;
        s.richText = richText;
        s.lineSpacing = lineSpacing;
        s.size = size;
        layout_ = text::LayoutText(*f, DisplayText(), s);
    }
    return layout_;
}

float Text::preferredWidth() {
    return LayoutFor(0.0f).preferredWidth;
}

float Text::preferredHeight() {
    // The height depends on the rect's current width, so the width has to be settled before this
    // is asked.
    auto* rt = rectTransform();
    return LayoutFor(rt ? rt->rect().width : 0.0f).height;
}

void Text::Populate(UiMesh& mesh) {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    glm::vec4 base = drawColor();
    if (base.w <= 0.0f) return;
    const auto& lay = layout();
    auto* f = activeFont();
    if (!f || lay.glyphs.empty()) return;
    const text::FontMaterial* mat =
        fontSharedMaterial && fontSharedMaterial->isLoaded() ? fontSharedMaterial.get() : nullptr;
    glm::vec4 face = mat ? mat->faceColor : glm::vec4(1.0f);
    // Pixels per canvas unit along the text's own axes.
    const glm::mat3& m = rt->localToScreen();
    // The length of the matrix's first column is the scale along the text's x axis. The lower
    // bound keeps it above zero when the transform is scaled down to nothing.
    float k = std::max(glm::length(glm::vec2(m[0])), 1e-4f);
    const Rect& r = rt->rect();
    glm::vec2 origin(r.xMin(), r.yMax());
    const float pageSize = f->atlas() ? static_cast<float>(f->atlas()->pageSize()) : 1.0f;
    bool styleBold = fontStyle & FontStyles::Bold;
    bool styleItalic = fontStyle & FontStyles::Italic;

    auto emit = [&](glm::vec2 offset, bool shadow) {
        for (const auto& g : lay.glyphs) {
            const auto& st = lay.styles[g.style];
            bool bold = styleBold || st.bold;
            // With size 36 and k 1.5 the glyph is fetched at 54 pixels and scale becomes 36 / 54,
            // so a bitmap 30 pixels wide covers 20 canvas units. The minimum of 1 keeps the
            // division below valid.
            int px = std::max(1, static_cast<int>(std::lround(g.size * k)));
            const text::GlyphEntry* e = f->GetGlyph(g.face, g.glyph, px, bold);
            if (!e || !e->valid) continue;
            float scale = g.size / static_cast<float>(px);  // canvas units per glyph pixel
            glm::vec2 p = origin + g.position + offset;
            float x0 = p.x + static_cast<float>(e->left) * scale;
            float y1 = p.y + static_cast<float>(e->top) * scale;
            float x1 = x0 + static_cast<float>(e->region.width) * scale;
            float y0 = y1 - static_cast<float>(e->region.height) * scale;
            float slant = (styleItalic || st.italic) ? 0.2f : 0.0f;
            // Each edge shifts sideways by a fifth of its height above the glyph's origin: an edge
            // 20 units above moves 4 to the right, one 5 units below moves 1 to the left.
            float s0 = (y0 - p.y) * slant, s1 = (y1 - p.y) * slant;
            glm::vec4 c;
            if (shadow) {
                c = mat->shadowColor;
                c.w *= base.w;
            } else {
                // A colour from a rich-text tag replaces the text's own colour but is still
                // multiplied by its alpha, so tagged parts fade with the rest.
                c = st.color ? glm::vec4(st.color->x, st.color->y, st.color->z, st.color->w * base.w) : base;
                c *= face;
            }
            float u0 = static_cast<float>(e->region.x) / pageSize,
                  v0 = static_cast<float>(e->region.y) / pageSize;
            float u1 = static_cast<float>(e->region.x + e->region.width) / pageSize;
            float v1 = static_cast<float>(e->region.y + e->region.height) / pageSize;
            UiTextureKey key;
            key.font = f;
            key.fontGeneration = f->generation();
            key.fontPage = e->region.page;
            mesh.Use(key, clipOrNull());
            // v0 is the top row of the glyph's region, so it goes with the upper edge y1.
            mesh.AddQuad(Vertex({x0 + s0, y0}, {u0, v1}, c), Vertex({x0 + s1, y1}, {u0, v0}, c),
                         Vertex({x1 + s1, y1}, {u1, v0}, c), Vertex({x1 + s0, y0}, {u1, v1}, c));
        }
    };
    // The shadow quads go in first so that the face is drawn over them. The offset is meant for
    // size 36 and grows with the font, doubling at 72. The shadow branch reads mat without a
    // check, so it may run only when there is a material.
    if (mat && mat->shadowColor.w > 0.0f) emit(mat->shadowOffset * (fontSize / 36.0f), true);
    emit({0.0f, 0.0f}, false);
}

}  // namespace engine::ui
