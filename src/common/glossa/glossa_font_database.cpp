/*
 * Serializes the list of font styles that FontAtlasManager::UpdateLanguage walks to decide which
 * fonts to load.
 */
#include "common/glossa/glossa_font_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace Orvak::Glossa {

ENGINE_REGISTER_TYPE(GlossaFontDatabase);

void GlossaFontDatabase::Serialize(engine::Archive& a) {
    a("_localizedFontStyles", _localizedFontStyles);
}

}  // namespace Orvak::Glossa
