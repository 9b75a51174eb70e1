#pragma once
// A localized text: one line per language. Lines may mark words with <important>...</important>,
// which come out in the settings' highlight colour.
//
// Data: {"type": "GlossaData", "uniqueID": "menu_play",
//        "lines": [{"language": 1, "text": "Play"}, {"language": 2, "text": "Jouer"}, ...]}
#include <string>
#include <vector>

#include "common/glossa/glossa_line.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"

namespace Orvak::Glossa {

class GlossaData : public engine::Asset {
    ENGINE_TYPE(GlossaData, engine::Asset)
  public:
    static constexpr const char* kNoTextFound = "[No text found]";

    std::string uniqueID;
    std::vector<GlossaLine> lines;

    void Serialize(engine::Archive& a) override;

    // The line of the current display language.
    std::string GetLine() const;
    // The first line of that language with the highlight marks replaced, or "[No text found]".
    std::string GetLine(GlossaLanguage language) const;
    std::string ToString() const { return GetLine(); }
    operator std::string() const { return GetLine(); }

    // The empty string for an absent or destroyed text.
    static std::string Text(const GlossaData* data) { return data ? data->GetLine() : std::string(); }
    static std::string Text(const engine::Ref<GlossaData>& data) { return Text(data.get()); }
};

}  // namespace Orvak::Glossa
