#pragma once
// Keeps loaded exactly the font atlases and materials the display language needs for the styles
// of the font database, by resource path: a language change loads what is new, keeps what is
// shared and unloads the rest. A path that does not load is cached as nothing.
#include <map>
#include <string>

#include "common/glossa/glossa_language.h"
#include "engine/core/ref.h"
#include "engine/text/font_asset.h"
#include "engine/text/font_material.h"

class FontAtlasManager {
  public:
    static const std::map<std::string, engine::Ref<engine::text::FontAsset>>& loadedFonts() {
        return _loadedFonts;
    }
    static const std::map<std::string, engine::Ref<engine::text::FontMaterial>>& loadedMaterials() {
        return _loadedMaterials;
    }

    static void UpdateLanguage(Orvak::Glossa::GlossaLanguage newLanguage);
    // The cached atlas of a path (null when not cached or it did not load).
    static engine::text::FontAsset* Font(const std::string& path);
    static engine::text::FontMaterial* Material(const std::string& path);

    static void Reset();

  private:
    static inline std::map<std::string, engine::Ref<engine::text::FontAsset>> _loadedFonts;
    static inline std::map<std::string, engine::Ref<engine::text::FontMaterial>> _loadedMaterials;
};
