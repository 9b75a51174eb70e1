#pragma once
// What fills one text of the interface: the localized text, its font style and the text
// component to fill.
#include "common/glossa/glossa_data.h"
#include "common/glossa/localized_font_style.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

struct GlossaAssignerData {
    engine::Ref<Orvak::Glossa::GlossaData> glossa;
    engine::Ref<LocalizedFontStyle> fontStyle;
    engine::Ref<engine::ui::Text> textLabel;

    void Serialize(engine::Archive& a);
};
