#pragma once
// A text drawn from a font atlas: size, colour, alignment, wrapping, overflow, rich-text tags
// when richText is on. A text whose font atlas is absent or unloaded draws with the engine's
// default font, never from a freed atlas.
#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/text/font_asset.h"
#include "engine/text/font_material.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct FontStyles {
    static constexpr int Normal = 0;
    static constexpr int Bold = 1;
    static constexpr int Italic = 2;
    static constexpr int LowerCase = 8;
    static constexpr int UpperCase = 16;
};

class Text : public Graphic {
    ENGINE_TYPE(Text, Graphic)
  public:
    std::string text;
    Ref<text::FontAsset> font;
    Ref<text::FontMaterial> fontSharedMaterial;
    float fontSize = 36.0f;
    text::TextAlignment alignment = text::TextAlignment::TopLeft;
    bool enableWordWrapping = true;
    text::TextOverflow overflowMode = text::TextOverflow::Overflow;
    bool richText = true;
    float lineSpacing = 1.0f;
    int fontStyle = FontStyles::Normal;

    void Serialize(Archive& a) override;
    void Populate(UiMesh& mesh) override;
    float preferredWidth() override;
    float preferredHeight() override;

    // The font the text draws with now.
    text::FontAsset* activeFont();
    // Layout for the current rect (cached until something it depends on changes).
    const text::TextLayout& layout();
    // Layout for another width (layout groups and fitters).
    text::TextLayout LayoutFor(float width);

  private:
    std::string DisplayText() const;
    struct Key {
        std::string text;
        const text::FontAsset* font = nullptr;
        uint64_t generation = 0;
        float size = 0, lineSpacing = 0;
        int alignment = 0, overflow = 0, style = 0;
        bool wrap = false, rich = false;
        glm::vec2 rect{0.0f};
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(glm::vec2 rectSize);
    Key key_;
    bool hasLayout_ = false;
    text::TextLayout layout_;
    bool warnedUnloaded_ = false;
};

}  // namespace engine::ui
