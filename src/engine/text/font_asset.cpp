/*
 * Turns a font description (a primary file, fallbacks, a language, a page size) into opened faces
 * and a glyph atlas filled on demand. Load opens the faces and creates the atlas; FaceFor then
 * picks a face slot for a codepoint, and GetGlyph renders a glyph from that slot once and caches
 * it. Unload drops all of this, and the asset can be loaded again.
 */
#include "engine/text/font_asset.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/text/font_library.h"

namespace engine::text {

ENGINE_REGISTER_TYPE(FontAsset);

void FontFileRef::Serialize(Archive& a) {
    a("fontFile", fontFile);
    a("faceIndex", faceIndex);
}

// Only the settings are serialized; faces, atlas and glyphs are rebuilt from them by Load.
void FontAsset::Serialize(Archive& a) {
    a("fontFile", fontFile);
    a("faceIndex", faceIndex);
    a("fallbacks", fallbacks);
    a("language", language);
    a("pageSize", pageSize);
}

FontAsset* FontAsset::LoadResource(const std::string& path) {
    if (!Engine::HasCurrent()) return nullptr;
    auto* asset = Engine::Current().assets().Find<FontAsset>(path);
    if (!asset) {
        Log::Error("font atlas \"{}\" does not exist", path);
        return nullptr;
    }
    if (!asset->Load()) return nullptr;
    return asset;
}

// Created once and kept for the life of the process. A failed load is retried on each call, and
// the asset is returned even while unloaded.
FontAsset* FontAsset::Default() {
    static FontAsset* instance = [] {
        auto* f = new FontAsset();
        f->setName("Default Font");
        f->fontFile = "NotoSans-Regular.ttf";
        f->fallbacks = {{"DejaVuSans.ttf", 0}, {"NotoSansCJK-Regular.ttc", 2}};
        return f;
    }();
    if (!instance->isLoaded()) instance->Load();
    return instance;
}

bool FontAsset::Load() {
    // Changed settings take effect only after an Unload, since a loaded asset returns here.
    if (loaded_) return true;
    auto& lib = FontLibrary::Get();
    auto primary = lib.OpenFace(fontFile, faceIndex);
    if (!primary) {
        Log::Error("font atlas \"{}\": {}", path().empty() ? name() : path(), primary.error());
        return false;
    }
    faces_.clear();
    faces_.push_back(*primary);
    // Skipped fallbacks leave no gap: if the first fails, the second gets slot 1. A slot is thus
    // an index into faces_, not into fallbacks.
    for (auto& fb : fallbacks) {
        auto f = lib.OpenFace(fb.fontFile, fb.faceIndex);
        if (f)
            faces_.push_back(*f);
        else
            Log::Warning("font atlas \"{}\": fallback skipped: {}", path().empty() ? name() : path(),
                         f.error());
    }
    // An out-of-range size is replaced, not clamped: 32 gives 1024, not 64.
    atlas_ = std::make_unique<GlyphAtlas>(pageSize >= 64 && pageSize <= 8192 ? pageSize : 1024);
    hbLanguage_ = language.empty()
                      ? hb_language_get_default()
                      : hb_language_from_string(language.c_str(), static_cast<int>(language.size()));
    loaded_ = true;
    // Unload raises this too, so a number remembered before a reload no longer matches.
    ++generation_;
    return true;
}

void FontAsset::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    ++generation_;
    glyphs_.clear();
    atlas_.reset();
    faces_.clear();
}

int FontAsset::FaceFor(char32_t codepoint) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->HasGlyph(codepoint)) return static_cast<int>(i);
    // With no match the primary face's slot is returned.
    return 0;
}

const GlyphEntry* FontAsset::GetGlyph(int slot, uint32_t glyph, int pixelSize, bool bold) {
    if (!loaded_ || slot < 0 || slot >= faceCount()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Slot from bit 56, bold in bit 55, size from bit 32, glyph below. Slot 1, bold, size 24,
    // glyph 5 gives 0x0180001800000005. The clamp to 512 keeps the size clear of the bold bit.
    uint64_t key = (static_cast<uint64_t>(slot) << 56) | (static_cast<uint64_t>(bold ? 1 : 0) << 55) |
                   (static_cast<uint64_t>(pixelSize) << 32) | glyph;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    GlyphEntry e;
    if (faces_[static_cast<size_t>(slot)]->Render(glyph, pixelSize, bold, scratch_)) {
        e.left = scratch_.left;
        e.top = scratch_.top;
        if (scratch_.width > 0 && scratch_.height > 0) {
            e.region = atlas_->Add(scratch_.width, scratch_.height, scratch_.pixels.data());
            e.valid = e.region.page >= 0;
        }
    }
    // Failed and empty renders are cached too, so they are not tried again until Unload clears the
    // entries, which also ends the life of the returned pointer.
    return &glyphs_.emplace(key, e).first->second;
}

}  // namespace engine::text
