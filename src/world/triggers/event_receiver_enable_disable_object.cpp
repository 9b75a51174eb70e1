/*
 * Hooks a static handler to the database's enable/disable event at start-up. One event serves both
 * directions, because the wanted state travels with it as a parameter next to the target.
 */
#include "world/triggers/event_receiver_enable_disable_object.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"

using namespace Orvak::Common::GameEvents;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene,
                                          "EventReceiver_EnableDisableObject",
                                          &EventReceiver_EnableDisableObject::Initialize);
}

void EventReceiver_EnableDisableObject::Initialize() {
    // With no database the subscription is skipped and not tried again here.
    if (auto* db = GameEventDatabase::instance())
        GameEventManager::AddListener(db->enableDisableObjectEvent.get(), &EnableDisableObjectEventReceived);
}

void EventReceiver_EnableDisableObject::EnableDisableObjectEventReceived(const GameEventInfo& info) {
    // "Enable" true switches the object on, false switches it off; no object means no change.
    if (auto* go = info.GetObject<engine::GameObject>("Object")) go->SetActive(info.GetBool("Enable"));
}
