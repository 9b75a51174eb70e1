#pragma once
// Slime sealing a doorway: its goo meshes shrink by a blend shape as it is vacuumed, easing
// toward the target weight; the door lock that lists it opens the door.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "world/module_objects/module_object_vacuumable.h"

class Vacuumable_DoorSlime : public ModuleObject_Vacuumable {
    ENGINE_TYPE(Vacuumable_DoorSlime, ModuleObject_Vacuumable)
  public:
    static constexpr float kSmoothTime = 0.2f;

    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _gooMeshes;
    engine::AnimationCurve _shrinkMeshCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    int _blendShapeIndex = 0;

    float targetWeight() const { return _targetWeight; }

    void Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) override;
    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    float _weightVelocity = 0.0f;
    float _targetWeight = 0.0f;
    float weight_ = 0.0f;
};
