#pragma once
// Every text style whose fonts the font atlas manager loads for the display language.
#include <vector>

#include "common/glossa/localized_font_style.h"
#include "common/utility/asset_singleton.h"
#include "engine/core/ref.h"

namespace Orvak::Glossa {

class GlossaFontDatabase : public Orvak::Common::Utility::AssetSingleton<GlossaFontDatabase> {
    ENGINE_TYPE(GlossaFontDatabase, Orvak::Common::Utility::AssetSingleton<GlossaFontDatabase>)
  public:
    const std::vector<engine::Ref<LocalizedFontStyle>>& localizedFontStyles() const {
        return _localizedFontStyles;
    }
    void Serialize(engine::Archive& a) override;

  private:
    std::vector<engine::Ref<LocalizedFontStyle>> _localizedFontStyles;
};

}  // namespace Orvak::Glossa
