/*
 * Runs the base activation first, then the trigger list, then the burst; without a burst set, the
 * list still runs, so a scare can be made of game events alone.
 */
#include "world/spooky/spooky_event_particle_triggers.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(SpookyEvent_ParticleTriggers);

void SpookyEvent_ParticleTriggers::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_activateTriggers", _activateTriggers);
    a("_particles", _particles);
}

void SpookyEvent_ParticleTriggers::ActivateEvent() {
    SpookyEvent::ActivateEvent();
    Orvak::Common::GameEvents::GameEventManager::Execute(_activateTriggers);
    if (_particles) _particles->Play();
}
