#pragma once
// A font atlas asset: a primary font face with fallback faces (for characters the primary one
// lacks) and the glyph atlas rendered from them on demand. The asset itself is a small data file
// that is always known; Load opens the faces and Unload frees them and the atlas, so only the
// fonts a language needs occupy memory. Texts check isLoaded() and generation() before drawing,
// so nothing ever draws from a freed atlas.
//
// Data: {"type": "FontAsset", "fontFile": "NotoSans-Regular.ttf", "faceIndex": 0,
//        "fallbacks": [{"fontFile": "DejaVuSans.ttf"}], "language": "en", "pageSize": 1024}
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"

namespace engine {
class Archive;
}

namespace engine::text {

struct FontFileRef {
    std::string fontFile;
    int faceIndex = 0;
    void Serialize(Archive& a);
};

struct GlyphEntry {
    AtlasRegion region;
    int left = 0;
    int top = 0;
    bool valid = false;  // false: nothing to draw (spaces, failed renders)
};

class FontAsset : public Asset {
    ENGINE_TYPE(FontAsset, Asset)
  public:
    std::string fontFile;
    int faceIndex = 0;
    std::vector<FontFileRef> fallbacks;
    // BCP 47 tag used when shaping (selects regional glyph forms, e.g. "ja" or "zh-Hans").
    std::string language;
    int pageSize = 1024;

    void Serialize(Archive& a) override;

    // The asset at a data path, loaded; null (with a log line) when there is none or it fails.
    static FontAsset* LoadResource(const std::string& path);
    // Engine default for texts without a usable font: Noto Sans with DejaVu Sans and the CJK faces
    // as fallbacks. Always loaded.
    static FontAsset* Default();

    bool Load();
    void Unload();
    bool isLoaded() const { return loaded_; }
    // Changes on every load and unload; caches keyed by it never outlive the atlas they used.
    uint64_t generation() const { return generation_; }

    int faceCount() const { return static_cast<int>(faces_.size()); }
    FontFace* face(int slot) const { return faces_[static_cast<size_t>(slot)].get(); }
    // First face (primary, then fallbacks) that has the character; 0 when none has it.
    int FaceFor(char32_t codepoint) const;
    hb_language_t hbLanguage() const { return hbLanguage_; }

    // Renders into the atlas on first use. Null when the asset is not loaded.
    const GlyphEntry* GetGlyph(int slot, uint32_t glyph, int pixelSize, bool bold);
    const GlyphAtlas* atlas() const { return atlas_.get(); }
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    bool loaded_ = false;
    uint64_t generation_ = 1;
    std::vector<std::shared_ptr<FontFace>> faces_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unordered_map<uint64_t, GlyphEntry> glyphs_;
    hb_language_t hbLanguage_ = nullptr;
    GlyphBitmap scratch_;
};

}  // namespace engine::text
