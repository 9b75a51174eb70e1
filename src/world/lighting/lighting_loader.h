#pragma once
// Applies the chosen chapter's lighting when the house scene starts: emission, outline colour,
// the baked scenario, ambient light and fog. The chapter screen (or the debug road) chooses the
// set-up before the game scenes load; it is kept for the whole process.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "world/lighting/lighting_setup_data.h"

namespace Vexa {
class Vexa_FrontEnd;
}

class LightingLoader : public engine::Behaviour {
    ENGINE_TYPE(LightingLoader, engine::Behaviour)
  public:
    // Null until a chapter was chosen.
    static LightingSetupData* lightingSetup();
    static void SetLightingSetup(LightingSetupData* setup);
    static void Reset();

    engine::Ref<Vexa::Vexa_FrontEnd> _vexa;
    engine::Ref<LightingSetupData> _debugData;  // an editor aid; nothing reads it

    void Awake() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine ApplyWhenLoaded();
    void Apply(const LightingSetupData& setup);
};
