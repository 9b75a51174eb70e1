#pragma once
// The lighting of one chapter: the baked scenario folder of the house, emission, outline colour,
// ambient light and fog.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/asset.h"

class LightingSetupData : public engine::Asset {
    ENGINE_TYPE(LightingSetupData, engine::Asset)
  public:
    std::string vexaName;
    bool darkenEmission = false;
    glm::vec4 outlineColor{1.0f};
    glm::vec4 ambientColor{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.0f;

    void Serialize(engine::Archive& a) override;
};
