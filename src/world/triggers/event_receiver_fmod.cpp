/*
 * Connects two game events to one static handler that plays a one-shot sound. The handler does not
 * ask which event arrived: the "Location" parameter alone decides the placement.
 */
#include "world/triggers/event_receiver_fmod.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "systems/audio/fmod_event_manager.h"

using namespace Orvak::Common::GameEvents;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "EventReceiver_FMOD",
                                          &EventReceiver_FMOD::Initialize);
}

void EventReceiver_FMOD::Initialize() {
    auto* db = GameEventDatabase::instance();
    // No database means neither event is connected.
    if (!db) return;
    GameEventManager::AddListener(db->FMODSoundEvent.get(), &FMODEventReceived);
    GameEventManager::AddListener(db->FMODSound3DEvent.get(), &FMODEventReceived);
}

void EventReceiver_FMOD::FMODEventReceived(const GameEventInfo& info) {
    const std::string path = info.GetFMODEvent("Event");
    // An event with no sound chosen ends here, before the location is looked up.
    if (path.empty()) return;
    FMODEventManager::PlayOneShot(path, info.GetObject<engine::GameObject>("Location"));
}
