/*
 * Connects event assets to their listeners and plays trigger lists in order. AddListener creates
 * the GameEvent of an asset on demand, while Invoke and RemoveListener go through Find, which
 * never creates one. The Execute and ExecuteTriggerList overloads end in a single one that starts
 * TriggerListRoutine, and each trigger fired there comes back through Invoke. Reset drops the
 * whole registry, so listeners must be added again afterwards.
 */
#include "common/game_events/game_event_manager.h"

#include "common/utility/coroutine_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/startup_hooks.h"

namespace Orvak::Common::GameEvents {

namespace {

const engine::StaticResetRegistrar g_reset("GameEventManager", &GameEventManager::Reset);

// Both parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle after the first wait.
engine::Routine TriggerListRoutine(std::vector<GameEventTrigger> triggers, std::function<void()> callback) {
    for (auto& trigger : triggers) {
        // Each wait starts once the trigger before has fired, so delays add up: scaled delays of
        // 1, 0 and 2 fire at about 1, 1 and 3 seconds.
        if (trigger.delay >= GameEventTrigger::kMinimumDelay) {
            if (trigger.delayType == GameEventTrigger::TimeType::Scaled)
                co_await engine::WaitForSeconds{trigger.delay};
            else if (trigger.delayType == GameEventTrigger::TimeType::Unscaled)
                co_await engine::WaitForSecondsRealtime{trigger.delay};
        }
        // The wait is already over, hence false; true would schedule a delayed trigger again each
        // time and it would never fire.
        trigger.Trigger(false);
    }
    if (callback) callback();
}

}  // namespace

GameEventManager::Map& GameEventManager::_gameEvents() {
    if (!_gameEventsBacking) _gameEventsBacking = std::make_unique<Map>();
    return *_gameEventsBacking;
}

void GameEventManager::AddListener(GameEventData* gameEvent, const GameEvent::Listener& listener) {
    if (!gameEvent) {
        engine::Log::Warning("a listener was added to a missing game event; it will never be called");
        return;
    }
    // A new asset gets a null slot here, filled on the next line. The slot stays when its last
    // listener is removed.
    auto& slot = _gameEvents()[engine::Ref<GameEventData>(gameEvent)];
    if (!slot) slot = std::make_unique<GameEvent>();
    slot->AddListener(listener);
}

void GameEventManager::RemoveListener(GameEventData* gameEvent, const GameEvent::Listener& listener) {
    if (auto* e = Find(gameEvent)) e->RemoveListener(listener);
}

GameEvent* GameEventManager::Find(GameEventData* gameEvent) {
    // Checks the backing pointer directly, since _gameEvents() would create the map for a mere
    // lookup.
    if (!gameEvent || !_gameEventsBacking) return nullptr;
    auto it = _gameEventsBacking->find(engine::Ref<GameEventData>(gameEvent));
    return it == _gameEventsBacking->end() ? nullptr : it->second.get();
}

void GameEventManager::Invoke(GameEventData* gameEvent, const GameEventInfo& info) {
    if (auto* e = Find(gameEvent)) e->Invoke(info);
}

void GameEventManager::Execute(const std::vector<GameEventTrigger>& triggers) {
    ExecuteTriggerList(triggers, nullptr);
}

void GameEventManager::Execute(const std::vector<GameEventTrigger>& triggers,
                               std::function<void()> callback) {
    ExecuteTriggerList(triggers, std::move(callback));
}

void GameEventManager::ExecuteTriggerList(const std::vector<GameEventTrigger>& triggers) {
    ExecuteTriggerList(triggers, nullptr);
}

void GameEventManager::ExecuteTriggerList(const std::vector<GameEventTrigger>& triggers,
                                          std::function<void()> callback) {
    if (triggers.empty()) {
        // Nothing to wait for: the list is done as soon as it is asked for.
        if (callback) callback();
        return;
    }
    // On this path neither the triggers nor the callback run.
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("game event triggers cannot run without a running engine");
        return;
    }
    Utility::CoroutineRunner::RunCoroutine(TriggerListRoutine(triggers, std::move(callback)));
}

void GameEventManager::Reset() {
    // Destroys the GameEvents too, so pointers obtained from Find are invalid afterwards.
    _gameEventsBacking.reset();
}

}  // namespace Orvak::Common::GameEvents
