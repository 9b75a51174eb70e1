// A scare's trigger list runs each time its object is switched on, as when it pops out of a
// searchable, and not while it stays off.
#include "world/triggers/event_trigger_on_enable.h"

#include <memory>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEvent;
using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;

// Switches an object off and on and counts, through a listener on its event, how often the
// component runs its trigger list. The list must be filled while the object is still off, or the
// first switch-on would find it empty.
class EventTriggerOnEnableTest : public quarb_test::EngineTest {};

TEST_F(EventTriggerOnEnableTest, RunsItsListEachTimeItsObjectIsSwitchedOn) {
    scenes().SetActiveScene(scenes().CreateScene("Test"));
    auto* event = static_cast<GameEventData*>(
        eng().assets().Add(std::make_unique<GameEventData>(), "assets/test/scare.json"));
    int runs = 0;
    GameEventManager::AddListener(event,
                                  GameEvent::Bind(this, &runs, [&runs](const GameEventInfo&) { ++runs; }));
    auto* go = engine::GameObject::Create("Scare");
    // Switched off before the component is added, so adding it does not count as an enable.
    go->SetActive(false);
    auto* on = go->AddComponent<EventTrigger_OnEnable>();
    GameEventTrigger trigger;
    trigger.gameEventData = event;
    on->_eventTriggers = {trigger};
    Frames(1);
    EXPECT_EQ(runs, 0);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(runs, 1);
    // No frame passes between off and on, yet this counts as a new switch-on and takes the total
    // from 1 to 2.
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(runs, 2);
}

}  // namespace
