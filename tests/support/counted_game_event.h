#pragma once
// A game event of a test's own that counts how often it is raised, and the one-trigger list that
// raises it: what components that run trigger lists are checked against.
#include <memory>
#include <string>
#include <vector>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"

namespace quarb_test {

class CountedGameEvent {
  public:
    // Registers the event as a data asset at `path` (e.g. "assets/test/ran.json").
    void Make(engine::Engine& engine, const std::string& path) {
        using namespace Orvak::Common::GameEvents;
        data = static_cast<GameEventData*>(engine.assets().Add(std::make_unique<GameEventData>(), path));
        GameEventManager::AddListener(data,
                                      GameEvent::Bind(this, &runs, [this](const GameEventInfo&) { ++runs; }));
    }
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> List() const {
        Orvak::Common::GameEvents::GameEventTrigger t;
        t.gameEventData = data;
        return {t};
    }

    Orvak::Common::GameEvents::GameEventData* data = nullptr;
    int runs = 0;
};

}  // namespace quarb_test
