#pragma once
// Shows an object only in some chapters' lighting (seasonal decorations): each frame the object
// is active exactly when the chosen set-up is one of the valid ones. When the object is this
// component's own, switching it off also ends the checks, so it stays off for the scene.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/lighting/lighting_setup_data.h"

class LightingSetupObject : public engine::Behaviour {
    ENGINE_TYPE(LightingSetupObject, engine::Behaviour)
  public:
    std::vector<engine::Ref<LightingSetupData>> _validSetups;
    engine::Ref<engine::GameObject> _object;  // none given: this component's own object

    bool IsValid(const LightingSetupData* setup) const;

    void Awake() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;
};
