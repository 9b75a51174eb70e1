/*
 * Turns the vacuumed share into a blend shape weight for the goo meshes. Vacuuming sets only the
 * target; Update eases the weight toward it, so the meshes go on moving after the beam leaves.
 */
#include "world/module_objects/vacuumable_door_slime.h"

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Vacuumable_DoorSlime);

void Vacuumable_DoorSlime::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gooMeshes", _gooMeshes);
    a("_shrinkMeshCurve", _shrinkMeshCurve);
    a("_blendShapeIndex", _blendShapeIndex);
}

void Vacuumable_DoorSlime::Start() {
    for (auto& m : _gooMeshes)
        if (auto* mesh = m.get()) mesh->SetBlendShapeWeight(_blendShapeIndex, 0.0f);
}

void Vacuumable_DoorSlime::Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) {
    ModuleObject_Vacuumable::Vacuuming(slimeVac, multiplier);
    // The curve covers weights up to 90 and the last step jumps to 100: with the linear default,
    // 0.5 gives 45 and 0.999 or more gives 100.
    _targetWeight = _vacuumAmt < 0.999f ? _shrinkMeshCurve.Evaluate(_vacuumAmt) * 90.0f : 100.0f;
}

void Vacuumable_DoorSlime::Update() {
    weight_ = engine::Mathf::SmoothDamp(weight_, _targetWeight, _weightVelocity, kSmoothTime,
                                        engine::Time::deltaTime());
    for (auto& m : _gooMeshes)
        if (auto* mesh = m.get()) mesh->SetBlendShapeWeight(_blendShapeIndex, weight_);
}
