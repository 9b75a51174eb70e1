#pragma once
// A text style of the interface: for each language, the font atlas and the font material to
// draw with, both as resource paths.
//
// Data: {"type": "LocalizedFontStyle", "languageStyles": [{"language": 1,
//        "fontAtlasPath": "assets/glossa/fonts/NotoSans.json",
//        "fontMaterialPath": "assets/glossa/materials/NotoSans.json"}, ...]}
#include <string>
#include <vector>

#include "common/glossa/glossa_language.h"
#include "engine/core/asset.h"

class LocalizedFontStyle : public engine::Asset {
    ENGINE_TYPE(LocalizedFontStyle, engine::Asset)
  public:
    struct LanguageStyle {
        Orvak::Glossa::GlossaLanguage language = Orvak::Glossa::GlossaLanguage::English;
        std::string fontAtlasPath;
        std::string fontMaterialPath;
        void Serialize(engine::Archive& a);
    };

    std::vector<LanguageStyle> languageStyles;

    void Serialize(engine::Archive& a) override;
    // The entry for the language, else the first English one; null when there is neither.
    const LanguageStyle* GetLanguageStyle(Orvak::Glossa::GlossaLanguage language) const;
};
