/*
 * Subscribes a static handler to the database's destroy event at start-up, so designers can remove
 * objects through game events without a component in the scene. The handler reads its target from
 * the event's parameters.
 */
#include "world/triggers/event_receiver_destroy_object.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"

using namespace Orvak::Common::GameEvents;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene,
                                          "EventReceiver_DestroyObject",
                                          &EventReceiver_DestroyObject::Initialize);
}

void EventReceiver_DestroyObject::Initialize() {
    // Without a database nothing is subscribed, and the event then has no effect through this
    // class.
    if (auto* db = GameEventDatabase::instance())
        GameEventManager::AddListener(db->destroyObjectEvent.get(), &DestroyObjectEventReceived);
}

void EventReceiver_DestroyObject::DestroyObjectEventReceived(const GameEventInfo& info) {
    // An event whose object is missing is ignored.
    if (auto* go = info.GetObject<engine::GameObject>("Object")) engine::Object::Destroy(go);
}
