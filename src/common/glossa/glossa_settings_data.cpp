/*
 * Serializes the localization settings, including the highlight colour that GlossaData::GetLine
 * reads. The string keys name the fields in the data, so renaming one breaks the match with data
 * already written.
 */
#include "common/glossa/glossa_settings_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace Orvak::Glossa {

ENGINE_REGISTER_TYPE(GlossaSettingsData);

void GlossaSettingsData::GoogleSheetInfo::Serialize(engine::Archive& a) {
    a("sheetName", sheetName);
    a("sheetID", sheetID);
    a("tableIDs", tableIDs);
}

void GlossaSettingsData::Serialize(engine::Archive& a) {
    a("highlightColor", highlightColor);
    a("languages", languages);
    a("overrideLanguage", overrideLanguage);
    a("folderPath", folderPath);
    a("googleAPIKey", googleAPIKey);
    a("googleSheetsInfos", googleSheetsInfos);
}

}  // namespace Orvak::Glossa
