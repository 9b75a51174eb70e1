#pragma once
// Chooses the lighting set-up of the chapter about to be played. The house's lighting components
// apply it when the level loads; until then only the choice is kept.
#include "engine/core/ref.h"
#include "world/lighting/lighting_setup_data.h"

namespace Vexa {

class LightingLoader {
  public:
    static void SetLightingSetup(LightingSetupData* setup);
    // Null until a chapter was chosen.
    static LightingSetupData* currentSetup() { return _currentSetup.get(); }
    static void Reset();

  private:
    static inline engine::Ref<LightingSetupData> _currentSetup;
};

}  // namespace Vexa
