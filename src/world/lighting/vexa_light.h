#pragma once
// Receives a scenario's settings for its object's light.
#include "world/lighting/vexa_component_base.h"

namespace engine {
class Light;
}

namespace Vexa_Components {

class Vexa_Light : public Vexa_ComponentBase {
    ENGINE_TYPE(Vexa_Light, Vexa_ComponentBase)
  public:
    engine::Light* component() const;
    void SetComponentInfo(const Vexa::Vexa_Models::LightModel& info);
    std::unique_ptr<Vexa::Vexa_Models::ModelsInterface> GetComponentInfo() override { return nullptr; }
};

}  // namespace Vexa_Components
