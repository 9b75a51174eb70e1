#pragma once
// Receives a scenario's switch for its own scene object.
#include "world/lighting/vexa_component_base.h"

namespace Vexa_Components {

class Vexa_GameObject : public Vexa_ComponentBase {
    ENGINE_TYPE(Vexa_GameObject, Vexa_ComponentBase)
  public:
    engine::GameObject* component() const { return gameObject(); }
    void SetComponentInfo(const Vexa::Vexa_Models::GameObjectModel& info);
    std::unique_ptr<Vexa::Vexa_Models::ModelsInterface> GetComponentInfo() override { return nullptr; }
};

}  // namespace Vexa_Components
