/*
 * Each vacuum hit refills a short cooldown. Update runs that cooldown down first and then drains
 * the fill amount, so the fill survives brief gaps in the beam and falls only after hits stop.
 */
#include "world/module_objects/vacuumable_slime_fam.h"

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Vacuumable_SlimeFam);

void Vacuumable_SlimeFam::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_slimeActor", _slimeActor);
    a("_cooldownDuration", _cooldownDuration);
    a("_vacuumDecayRate", _vacuumDecayRate);
}

void Vacuumable_SlimeFam::Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) {
    ModuleObject_Vacuumable::Vacuuming(slimeVac, multiplier);
    vacuumingEvent.Invoke();
    _vacuumDecayCooldownTimer = _cooldownDuration;
}

void Vacuumable_SlimeFam::VacuumComplete() {
    // Once completion has been reported, further calls do nothing and the event isn't raised
    // again.
    if (vacuumComplete()) return;
    ModuleObject_Vacuumable::VacuumComplete();
    vacuumCompleteEvent.Invoke();
}

void Vacuumable_SlimeFam::Update() {
    const float dt = engine::Time::deltaTime();
    if (_vacuumDecayCooldownTimer > 0.0f)
        _vacuumDecayCooldownTimer = engine::Mathf::MoveTowards(_vacuumDecayCooldownTimer, -1.0f, dt);
    // At the default rate of 2 per second a fill of 1 drains in half a second, and MoveTowards
    // stops it at 0.
    if (_vacuumDecayCooldownTimer <= 0.0f && _vacuumAmt > 0.0f)
        _vacuumAmt = engine::Mathf::MoveTowards(_vacuumAmt, 0.0f, dt * _vacuumDecayRate);
}
