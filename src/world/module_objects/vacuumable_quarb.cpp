/*
 * Adds decay, a suction radius ramp and a delayed announcement to the vacuumable base. Vacuuming
 * re-arms a cooldown, and once that runs out Update drains the share again. Update also writes the
 * radius each frame, and after completion it counts up to the chapter event. The taken flag and
 * the event are static, so they outlive the object and are cleared separately.
 */
#include "world/module_objects/vacuumable_quarb.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "world/module_objects/suck_point_receiver.h"

ENGINE_REGISTER_TYPE(Vacuumable_Quarb);

namespace {
const engine::StaticResetRegistrar g_reset("Vacuumable_Quarb", &Vacuumable_Quarb::Reset);

// Nothing else clears the statics, so a later presents run would start as won: every house
// that loads starts clear.
void ClearWhenTheHouseLoads() {
    auto& scenes = engine::Engine::Current().scenes();
    scenes.sceneLoaded.push_back([&scenes](engine::Scene* scene) {
        if (scene && scene == scenes.GetSceneByName(Vacuumable_Quarb::kHouseScene))
            Vacuumable_Quarb::ClearForNewHouse();
    });
}
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "Vacuumable_Quarb",
                                          &ClearWhenTheHouseLoads);
}  // namespace

void Vacuumable_Quarb::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_cooldownDuration", _cooldownDuration);
    a("_vacuumDecayRate", _vacuumDecayRate);
}

void Vacuumable_Quarb::Reset() {
    ClearForNewHouse();
    _quarbVacuumedEvent.RemoveAllListeners();
}

// Listeners of the event are kept here; only Reset removes them.
void Vacuumable_Quarb::ClearForNewHouse() {
    _quarbVacuumed = false;
    SuckPointReceiver::ClearSuction();
}

void Vacuumable_Quarb::OnEnable() {
    // While registered, scene suck points leave the radius to this object.
    SuckPointReceiver::SetMonsterDrivesRadius(this, true);
}

void Vacuumable_Quarb::OnDisable() {
    SuckPointReceiver::SetMonsterDrivesRadius(this, false);
}

void Vacuumable_Quarb::Vacuuming(Actor_MultiToolModule_SlimeVac* slimeVac, float multiplier) {
    ModuleObject_Vacuumable::Vacuuming(slimeVac, multiplier);
    _vacuumDecayCooldownTimer = _cooldownDuration;
}

void Vacuumable_Quarb::VacuumComplete() {
    // Must be tested before the base call, which sets the flag it reads.
    if (vacuumComplete()) return;
    ModuleObject_Vacuumable::VacuumComplete();
    _quarbVacuumed = true;
}

void Vacuumable_Quarb::Update() {
    const float dt = engine::Time::deltaTime();
    // With the defaults, decay starts about 0.1 s after the last Vacuuming call and then takes 2
    // per second, so a half-full target empties in 0.25 s.
    if (_vacuumDecayCooldownTimer > 0.0f)
        _vacuumDecayCooldownTimer = engine::Mathf::MoveTowards(_vacuumDecayCooldownTimer, -1.0f, dt);
    else if (_vacuumAmt > 0.0f)
        _vacuumAmt = engine::Mathf::MoveTowards(_vacuumAmt, 0.0f, dt * _vacuumDecayRate);

    // The ramp runs on its own value, whatever else wrote the radius this frame.
    if (beingVacuumed()) {
        // Grows by 2 per second up to 10, then by 10 per second: 5 s to reach 10 and 9 s more to
        // reach 100.
        suckRadius_ =
            engine::Mathf::MoveTowards(suckRadius_, 100.0f, (suckRadius_ < 10.0f ? 2.0f : 10.0f) * dt);
    } else {
        // On release the radius drops to 3 at most, then closes at 1 per 0.15 s, so from 3 it
        // takes 0.45 s.
        if (suckRadius_ > 3.0f) suckRadius_ = 3.0f;
        suckRadius_ = engine::Mathf::MoveTowards(suckRadius_, 0.0f, dt / 0.15f);
    }
    SuckPointReceiver::suckRadius = suckRadius_;

    if (vacuumComplete() && !_gameOverTriggered) {
        _timeSinceComplete += dt;
        if (_timeSinceComplete > kReportDelay) {
            // Set before the event, so it is raised once for this object.
            _gameOverTriggered = true;
            _quarbVacuumedEvent.Invoke();
        }
    }
}
