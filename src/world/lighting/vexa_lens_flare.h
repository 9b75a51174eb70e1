#pragma once
// Receives a scenario's settings for its object's lens flare. Scenario loads do not apply flares.
#include "world/lighting/vexa_component_base.h"

namespace engine {
class LensFlare;
}

namespace Vexa_Components {

class Vexa_LensFlare : public Vexa_ComponentBase {
    ENGINE_TYPE(Vexa_LensFlare, Vexa_ComponentBase)
  public:
    engine::LensFlare* component() const;
    void SetComponentInfo(const Vexa::Vexa_Models::FlareModel& info);
    std::unique_ptr<Vexa::Vexa_Models::ModelsInterface> GetComponentInfo() override { return nullptr; }
};

}  // namespace Vexa_Components
