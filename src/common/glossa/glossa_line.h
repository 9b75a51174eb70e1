#pragma once
// One language's text of a localized text asset.
#include <string>

#include "common/glossa/glossa_language.h"

namespace engine {
class Archive;
}

namespace Orvak::Glossa {

struct GlossaLine {
    GlossaLanguage language = GlossaLanguage::English;
    std::string text;
    bool _initialized = false;  // editor flag

    void Serialize(engine::Archive& a);
};

}  // namespace Orvak::Glossa
