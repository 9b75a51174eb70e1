/*
 * Scales the puddle's visual from its starting size to _targetScale as the share grows, then
 * deactivates the object on completion.
 */
#include "world/module_objects/vacuumable_slime.h"

#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/vec.h"

ENGINE_REGISTER_TYPE(Vacuumable_Slime);

void Vacuumable_Slime::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_visual", _visual);
    a("_targetScale", _targetScale);
}

void Vacuumable_Slime::Start() {
    // Read before any vacuuming has changed the scale, since every later size is computed from it.
    if (auto* v = _visual.get()) startingScale_ = v->transform()->localScale();
}

void Vacuumable_Slime::Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) {
    ModuleObject_Vacuumable::Vacuuming(slimeVac, multiplier);
    // The share can pass 1 slightly, hence the clamp. From scale 2 to 0, a share of 0.25 gives
    // 1.5.
    if (auto* v = _visual.get())
        v->transform()->setLocalScale(
            engine::Vec::Lerp(startingScale_, _targetScale, engine::Mathf::Clamp01(_vacuumAmt)));
}

void Vacuumable_Slime::VacuumComplete() {
    if (vacuumComplete()) return;
    ModuleObject_Vacuumable::VacuumComplete();
    gameObject()->SetActive(false);
}
