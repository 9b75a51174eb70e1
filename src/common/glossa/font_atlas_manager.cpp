/*
 * Keeps two static caches, one for atlases and one for materials, in step with the display
 * language. UpdateLanguage fills and trims them; Font and Material only look things up and never
 * load. A language change must therefore run UpdateLanguage before any text asks for its new font.
 */
#include "common/glossa/font_atlas_manager.h"

#include <algorithm>
#include <vector>

#include "common/glossa/glossa_font_database.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/text/font_library.h"

namespace {
const engine::StaticResetRegistrar g_reset("FontAtlasManager", &FontAtlasManager::Reset);
}

// First lists every cached path for release, then takes off the list what the new language uses.
// With A and B cached and B and C needed, B is kept, C is loaded and A is unloaded. Without a
// database nothing is kept, so both caches empty.
void FontAtlasManager::UpdateLanguage(Orvak::Glossa::GlossaLanguage newLanguage) {
    std::vector<std::string> release;
    for (auto& [path, f] : _loadedFonts)
        release.push_back(path);
    for (auto& [path, m] : _loadedMaterials)
        release.push_back(path);
    auto keep = [&](const std::string& path) {
        release.erase(std::remove(release.begin(), release.end(), path), release.end());
    };

    if (auto* db = Orvak::Glossa::GlossaFontDatabase::instance()) {
        for (auto& styleRef : db->localizedFontStyles()) {
            auto* style = styleRef.get();
            if (!style) continue;
            const auto* entry = style->GetLanguageStyle(newLanguage);
            if (!entry) {
                engine::Log::Warning(
                    "font style \"{}\" has no entry for {} nor for English; it loads no font", style->path(),
                    Orvak::Glossa::GlossaLanguageName(newLanguage));
                continue;
            }
            // Tests for the key, not the pointer, so a path cached as null is not loaded again
            // while it stays in use.
            if (_loadedFonts.count(entry->fontAtlasPath))
                keep(entry->fontAtlasPath);
            else
                _loadedFonts[entry->fontAtlasPath] =
                    engine::text::FontAsset::LoadResource(entry->fontAtlasPath);
            if (_loadedMaterials.count(entry->fontMaterialPath))
                keep(entry->fontMaterialPath);
            else
                _loadedMaterials[entry->fontMaterialPath] =
                    engine::text::FontMaterial::LoadResource(entry->fontMaterialPath);
        }
    }

    for (auto& path : release) {
        if (auto it = _loadedFonts.find(path); it != _loadedFonts.end()) {
            if (auto* f = it->second.get()) f->Unload();
            _loadedFonts.erase(it);
        } else if (auto mt = _loadedMaterials.find(path); mt != _loadedMaterials.end()) {
            if (auto* m = mt->second.get()) m->Unload();
            _loadedMaterials.erase(mt);
        }
    }
    release.clear();
    // Comes after the erases, when the maps no longer hold references to the released assets.
    engine::text::FontLibrary::Get().UnloadUnused();
}

// Uses find because operator[] would insert a null entry, which UpdateLanguage would then take for
// a cached path.
engine::text::FontAsset* FontAtlasManager::Font(const std::string& path) {
    auto it = _loadedFonts.find(path);
    return it == _loadedFonts.end() ? nullptr : it->second.get();
}

engine::text::FontMaterial* FontAtlasManager::Material(const std::string& path) {
    auto it = _loadedMaterials.find(path);
    return it == _loadedMaterials.end() ? nullptr : it->second.get();
}

void FontAtlasManager::Reset() {
    for (auto& [path, f] : _loadedFonts)
        if (f) f->Unload();
    for (auto& [path, m] : _loadedMaterials)
        if (m) m->Unload();
    _loadedFonts.clear();
    _loadedMaterials.clear();
}
