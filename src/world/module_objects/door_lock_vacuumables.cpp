/*
 * Counts vacuumed slimes and opens the door when the count reaches the number of distinct slimes
 * listed. Start fills required_ and subscribes to each slime in it, SlimeCleared does the
 * counting, and OnDestroy unsubscribes. The unlock event is static, shared by all locks, so Reset
 * drops its listeners.
 */
#include "world/module_objects/door_lock_vacuumables.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(DoorLock_Vacuumables);

namespace {
const engine::StaticResetRegistrar g_reset("DoorLock_Vacuumables", &DoorLock_Vacuumables::Reset);
}

void DoorLock_Vacuumables::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_door", _door);
    a("_vacuumables", _vacuumables);
    a("_slimeDoors", _slimeDoors);
    a("_cinematicDoor", _cinematicDoor);
}

void DoorLock_Vacuumables::Start() {
    required_.clear();
    for (auto& v : _vacuumables) {
        if (!v) continue;
        if (std::find(required_.begin(), required_.end(), v) != required_.end()) {
            engine::Log::Warning(
                "DoorLock_Vacuumables on \"{}\": _vacuumables lists \"{}\" twice; it counts once",
                gameObject()->name(), v->gameObject()->name());
            continue;
        }
        // Null and repeated entries never get here, so the list A, B, A, null requires two slimes
        // and subscribes once to each.
        required_.push_back(v);
        v->vacuumed.AddListener(this, &DoorLock_Vacuumables::SlimeCleared);
    }
    if (required_.empty())
        engine::Log::Error(
            "DoorLock_Vacuumables on \"{}\": _vacuumables: no slime; the door is never unsealed",
            gameObject()->name());
    if (!_door) engine::Log::Warning("DoorLock_Vacuumables on \"{}\": _door: not set", gameObject()->name());
}

void DoorLock_Vacuumables::OnDestroy() {
    for (auto& v : required_)
        if (v) v->vacuumed.RemoveListener(this, &DoorLock_Vacuumables::SlimeCleared);
}

void DoorLock_Vacuumables::SlimeCleared() {
    ++slimesCleared_;
    // unlocked_ is set before the door and the listeners are touched, so the steps below run at
    // most once per lock.
    if (unlocked_ || slimesCleared_ < slimesRequired()) return;
    unlocked_ = true;
    engine::Log::Info("DoorLock_Vacuumables \"{}\": every slime is gone; the door unlocks",
                      gameObject()->name());
    for (auto& s : _slimeDoors)
        if (s) s->SetActive(false);
    if (auto* door = _door.get()) {
        door->Unlock();
        // A cinematic door is left to its own use.
        if (!_cinematicDoor) door->TryToOpen();
    }
    // Raised last, so listeners find the slime objects switched off and the door already unlocked;
    // it is raised even when no door is set.
    _doorUnlockedEvent.Invoke(this);
}
