#pragma once
// The static registry of game events: one GameEvent per game event asset that has listeners,
// and the runner of designer trigger lists.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/game_events/game_event.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GameEvents {

class GameEventManager {
  public:
    static void AddListener(GameEventData* gameEvent, const GameEvent::Listener& listener);
    template <class T, class R, class... P>
    static void AddListener(GameEventData* gameEvent, T* target, R (T::*fn)(P...)) {
        AddListener(gameEvent, GameEvent::Bind(target, fn));
    }
    static void AddListener(GameEventData* gameEvent, void (*fn)(const GameEventInfo&)) {
        AddListener(gameEvent, GameEvent::Bind(fn));
    }

    static void RemoveListener(GameEventData* gameEvent, const GameEvent::Listener& listener);
    template <class T, class R, class... P>
    static void RemoveListener(GameEventData* gameEvent, T* target, R (T::*fn)(P...)) {
        RemoveListener(gameEvent, GameEvent::Bind(target, fn));
    }
    static void RemoveListener(GameEventData* gameEvent, void (*fn)(const GameEventInfo&)) {
        RemoveListener(gameEvent, GameEvent::Bind(fn));
    }

    // Raises the event's listeners; an event that never had a listener raises nothing.
    static void Invoke(GameEventData* gameEvent, const GameEventInfo& info);

    // Runs the list on the routine runner and returns at once (triggers without a delay at the
    // head of the list fire before it returns). The list is copied: it runs to its end even
    // when the object that started it is gone.
    static void Execute(const std::vector<GameEventTrigger>& triggers);
    static void Execute(const std::vector<GameEventTrigger>& triggers, std::function<void()> callback);
    static void ExecuteTriggerList(const std::vector<GameEventTrigger>& triggers);
    static void ExecuteTriggerList(const std::vector<GameEventTrigger>& triggers,
                                   std::function<void()> callback);

    // The event of an asset, when it has one.
    static GameEvent* Find(GameEventData* gameEvent);

    static void Reset();

  private:
    using Map = std::unordered_map<engine::Ref<GameEventData>, std::unique_ptr<GameEvent>>;
    static Map& _gameEvents();
    static inline std::unique_ptr<Map> _gameEventsBacking;
};

}  // namespace Orvak::Common::GameEvents
