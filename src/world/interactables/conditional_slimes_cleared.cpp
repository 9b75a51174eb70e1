/*
 * Follows a list of slimes in two separate ways: vacuumed events are counted to fire the triggers,
 * while the condition inspects the slimes themselves. Start fills distinct_, which gives the count
 * to reach and the listeners to remove on destruction. The triggers fire in any game state; the
 * condition also needs free roam.
 */
#include "world/interactables/conditional_slimes_cleared.h"

#include <algorithm>

#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Conditional_SlimesCleared);

void Conditional_SlimesCleared::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_vacuumables", _vacuumables);
    a("_eventsToTriggerOnCleared", _eventsToTriggerOnCleared);
}

void Conditional_SlimesCleared::Start() {
    distinct_.clear();
    for (auto& v : _vacuumables) {
        if (!v) continue;
        // A slime listed twice completes once: counting it twice would never reach the list.
        if (std::find(distinct_.begin(), distinct_.end(), v) != distinct_.end()) {
            engine::Log::Warning(
                "Conditional_SlimesCleared on \"{}\": _vacuumables lists \"{}\" twice; it counts once",
                gameObject()->name(), v->gameObject()->name());
            continue;
        }
        distinct_.push_back(v);
        v->vacuumed.AddListener(this, &Conditional_SlimesCleared::CheckAutoOpen);
    }
}

void Conditional_SlimesCleared::OnDestroy() {
    for (auto& v : distinct_)
        if (v) v->vacuumed.RemoveListener(this, &Conditional_SlimesCleared::CheckAutoOpen);
}

void Conditional_SlimesCleared::CheckAutoOpen() {
    ++slimesCleared_;
    // Equality makes the triggers fire once: with 3 distinct slimes the third event fires them and
    // a fourth would not. An empty list adds no listener, so nothing fires, although the condition
    // passes.
    if (slimesCleared_ == static_cast<int>(distinct_.size()))
        Orvak::Common::GameEvents::GameEventManager::Execute(_eventsToTriggerOnCleared);
}

bool Conditional_SlimesCleared::CheckConditionalFunction(Actor* /*actor*/) {
    // Missing slimes count as cleared. The full list serves here, since a repeated entry cannot
    // change the answer.
    const bool cleared = std::all_of(_vacuumables.begin(), _vacuumables.end(),
                                     [](const auto& v) { return !v || v->vacuumComplete(); });
    return cleared && FreeRoam();
}
