/*
 * Picks a text's line for a language and turns its highlight marks into colour tags. The colour
 * comes from GlossaSettingsData at each call, so the stored lines keep their marks.
 */
#include "common/glossa/glossa_data.h"

#include <algorithm>
#include <cmath>

#include "common/glossa/glossa.h"
#include "common/glossa/glossa_settings_data.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace Orvak::Glossa {

ENGINE_REGISTER_TYPE(GlossaData);

void GlossaLine::Serialize(engine::Archive& a) {
    a("language", language);
    a("text", text);
    a("_initialized", _initialized);
}

void GlossaData::Serialize(engine::Archive& a) {
    a("uniqueID", uniqueID);
    a("lines", lines);
}

std::string GlossaData::GetLine() const {
    return GetLine(Glossa::currentLanguage());
}

namespace {

// Continues after the inserted text, so a replacement is never searched again. The search string
// must not be empty, as that would match at every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// Two digits per channel in RGBA order: (1.0, 0.8, 0.2, 1.0) scales to 255, 204, 51, 255 and gives
// "FFCC33FF".
std::string HexRgba(const glm::vec4& c) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 4; ++i) {
        // Rounding NaN or infinity to an integer has no defined value, so such a channel counts as
        // 0.
        float v = std::isfinite(c[i]) ? c[i] : 0.0f;
        int b = std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace

// A missing language does not fall back to English, unlike LocalizedFontStyle::GetLanguageStyle.
std::string GlossaData::GetLine(GlossaLanguage language) const {
    auto it =
        std::find_if(lines.begin(), lines.end(), [&](const GlossaLine& l) { return l.language == language; });
    if (it == lines.end() || language == GlossaLanguage::None) return kNoTextFound;
    std::string text = it->text;
    // Both the opening and the closing mark contain this piece, so one search tells whether any
    // replacing is needed.
    if (text.find("important>") == std::string::npos) return text;
    auto* settings = GlossaSettingsData::instance();
    glm::vec4 color = settings ? settings->highlightColor : glm::vec4(1.0f);
    ReplaceAll(text, "<important>", "<color=#" + HexRgba(color) + ">");
    ReplaceAll(text, "</important>", "</color>");
    return text;
}

}  // namespace Orvak::Glossa
