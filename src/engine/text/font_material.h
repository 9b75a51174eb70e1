#pragma once
// How a font atlas is drawn: a face colour that multiplies the text colour and an optional
// drop shadow. Loaded and unloaded by path with the font atlases; a text whose material is not
// loaded draws plainly.
//
// Data: {"type": "FontMaterial", "faceColor": "#ffffff", "shadowColor": [0,0,0,0.5],
//        "shadowOffset": [2,-2]}
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/asset.h"

namespace engine::text {

class FontMaterial : public Asset {
    ENGINE_TYPE(FontMaterial, Asset)
  public:
    glm::vec4 faceColor{1.0f};
    glm::vec4 shadowColor{0.0f};
    glm::vec2 shadowOffset{0.0f};  // canvas units at font size 1 scaled by the text's size / 36

    void Serialize(Archive& a) override;

    static FontMaterial* LoadResource(const std::string& path);
    void Load() { loaded_ = true; }
    void Unload() { loaded_ = false; }
    bool isLoaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};

}  // namespace engine::text
