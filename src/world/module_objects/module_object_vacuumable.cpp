/*
 * Tracks how far a target has been vacuumed, as a share from 0 to 1. Vacuuming adds to the share
 * while a beam holds the target, and from _finishPercentage on a coroutine fills the rest without
 * the beam. Both paths end in the virtual VacuumComplete, which raises the event once. Subclasses
 * add their own effects around these calls and may lower the share between frames.
 */
#include "world/module_objects/module_object_vacuumable.h"

#include <fmt/format.h>

#include "actors/multitool/modules/actor_multi_tool_module_slime_vac.h"
#include "common/debug/hud_debug.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ModuleObject_Vacuumable);

void ModuleObject_Vacuumable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("timeToVacuum", timeToVacuum);
    a("_finishPercentage", _finishPercentage);
    a("_ultraVacOnly", _ultraVacOnly);
}

Actor_MultiToolModule_SlimeVac* ModuleObject_Vacuumable::lastVacuum() const {
    return _slimeVac.get();
}

void ModuleObject_Vacuumable::Awake() {
    // Written as a negated comparison so that NaN is reported too.
    if (!(timeToVacuum > 0.0f))
        engine::Log::Error("{} on \"{}\": timeToVacuum {} is not above 0; 1 s is used", typeName(),
                           gameObject()->name(), timeToVacuum);
}

void ModuleObject_Vacuumable::Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) {
    _slimeVac = slimeVac;
    if (isFinishing() || vacuumComplete_) return;
    // At 2 s, multiplier 1 and 0.02 s frames, each call adds 0.01, so finishing starts after about
    // 98 calls.
    if (_vacuumAmt < 1.0f)
        _vacuumAmt += engine::Time::deltaTime() / vacuumTime() * multiplier;
    else
        VacuumComplete();
    HUD_Debug::AddLine(fmt::format("Vacuuming: {} / {}", _vacuumAmt, timeToVacuum));
    if (_vacuumAmt >= _finishPercentage) StartFinishingRoutine();
}

void ModuleObject_Vacuumable::VacuumComplete() {
    if (vacuumComplete_) return;
    // Set before the event, so a listener that calls back in returns at the guard.
    vacuumComplete_ = true;
    engine::Log::Info("{} \"{}\": vacuumed", typeName(), gameObject()->name());
    vacuumed.Invoke();
}

void ModuleObject_Vacuumable::StartFinishingRoutine() {
    // Vacuuming may arrive here just after completing, hence the check for completion as well as
    // for a running routine.
    if (isFinishing() || vacuumComplete_ || !gameObject() || !gameObject()->activeInHierarchy()) return;
    _finishingRoutine = StartCoroutine(FinishingRoutine());
}

void ModuleObject_Vacuumable::StopFinishingRoutine() {
    if (_finishingRoutine) StopCoroutine(_finishingRoutine);
    _finishingRoutine = engine::Coroutine();
}

engine::Routine ModuleObject_Vacuumable::FinishingRoutine() {
    for (;;) {
        if (_vacuumAmt >= 1.0f) {
            // Released before completing, because an override may deactivate the object and
            // isFinishing should already read false.
            _finishingRoutine = engine::Coroutine();
            VacuumComplete();
            co_return;
        }
        // A decaying target that falls back below the share stops finishing and can be
        // vacuumed again.
        if (_vacuumAmt < _finishPercentage) {
            _finishingRoutine = engine::Coroutine();
            co_return;
        }
        // Runs at multiplier 1 whatever the vacuum's speed: from 0.98 at 2 s, the rest takes about
        // 0.04 s.
        _vacuumAmt += engine::Time::deltaTime() / vacuumTime();
        co_await engine::WaitNextFrame{};
    }
}
