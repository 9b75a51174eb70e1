/*
 * Serializes a style's entries per language and finds the one to use, falling back to English.
 */
#include "common/glossa/localized_font_style.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(LocalizedFontStyle);

void LocalizedFontStyle::LanguageStyle::Serialize(engine::Archive& a) {
    a("language", language);
    a("fontAtlasPath", fontAtlasPath);
    a("fontMaterialPath", fontMaterialPath);
}

void LocalizedFontStyle::Serialize(engine::Archive& a) {
    a("languageStyles", languageStyles);
}

// The English pass runs second, so an exact match wins even when English is listed earlier. The
// pointer refers into languageStyles and is valid only while that vector is unchanged.
const LocalizedFontStyle::LanguageStyle* LocalizedFontStyle::GetLanguageStyle(
    Orvak::Glossa::GlossaLanguage language) const {
    for (auto& s : languageStyles)
        if (s.language == language) return &s;
    for (auto& s : languageStyles)
        if (s.language == Orvak::Glossa::GlossaLanguage::English) return &s;
    return nullptr;
}
