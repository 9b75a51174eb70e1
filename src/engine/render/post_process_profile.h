#pragma once
// Settings of the final pass: bloom and colour-grading brightness. The first profile among the
// data assets is the active one (a built-in default otherwise).
#include "engine/core/asset.h"

namespace engine {

class PostProcessProfile : public Asset {
    ENGINE_TYPE(PostProcessProfile, Asset)
  public:
    bool bloom = true;
    float bloomIntensity = 0.8f;
    float bloomThreshold = 0.8f;
    // Colour grading: -100 (black) .. 0 (unchanged) .. 100 (twice as bright).
    float brightness = 0.0f;

    static PostProcessProfile* active();
    static void SetActive(PostProcessProfile* profile);

    void Serialize(Archive& a) override;
};

}  // namespace engine
