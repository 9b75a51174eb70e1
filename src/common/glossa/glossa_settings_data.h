#pragma once
// The localization settings: the highlight colour of marked words and the languages the settings
// screen offers, in its order. The rest are editor settings (the spreadsheet import).
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "common/glossa/glossa_language.h"
#include "common/utility/asset_singleton.h"

namespace Orvak::Glossa {

class GlossaSettingsData : public Orvak::Common::Utility::AssetSingleton<GlossaSettingsData> {
    ENGINE_TYPE(GlossaSettingsData, Orvak::Common::Utility::AssetSingleton<GlossaSettingsData>)
  public:
    struct GoogleSheetInfo {
        std::string sheetName;
        std::string sheetID;
        std::vector<std::string> tableIDs;
        void Serialize(engine::Archive& a);
    };

    glm::vec4 highlightColor{1.0f, 0.8f, 0.2f, 1.0f};
    std::vector<GlossaLanguage> languages;
    GlossaLanguage overrideLanguage = GlossaLanguage::None;
    std::string folderPath;
    std::string googleAPIKey;
    std::vector<GoogleSheetInfo> googleSheetsInfos;

    void Serialize(engine::Archive& a) override;
};

}  // namespace Orvak::Glossa
