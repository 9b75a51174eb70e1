#pragma once
// A slime puddle: its visual shrinks with the vacuumed amount and it is gone when complete.
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "world/module_objects/module_object_vacuumable.h"

class Vacuumable_Slime : public ModuleObject_Vacuumable {
    ENGINE_TYPE(Vacuumable_Slime, ModuleObject_Vacuumable)
  public:
    engine::Ref<engine::GameObject> _visual;
    glm::vec3 _targetScale{0.0f};

    const glm::vec3& startingScale() const { return startingScale_; }

    void Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) override;
    void VacuumComplete() override;
    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    glm::vec3 startingScale_{1.0f};
};
