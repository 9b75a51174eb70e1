#pragma once
// Base of the per-object receivers of lighting scenarios.
#include <memory>

#include "engine/core/behaviour.h"
#include "world/lighting/vexa_models.h"

namespace Vexa {
class Vexa_FrontEnd;
}

namespace Vexa_Components {

class Vexa_ComponentBase : public engine::Behaviour {
    ENGINE_TYPE(Vexa_ComponentBase, engine::Behaviour)
  public:
    void Awake() override;

    // This component's settings as an entry record; receivers with nothing to give return null.
    virtual std::unique_ptr<Vexa::Vexa_Models::ModelsInterface> GetComponentInfo();
    // Writes this component's entry into a scenario; -1 when the receiver has none.
    virtual int UpdateComponentInfos(Vexa::Vexa_Models::LightingScenarioModel& model, bool insert);
    // The front end on the manager object, or null.
    static Vexa::Vexa_FrontEnd* GetScenariosManager();
};

}  // namespace Vexa_Components
