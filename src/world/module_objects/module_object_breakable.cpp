/*
 * Counts hits down and releases the door at zero. Start loads hp_ from totalHP, so a derived class
 * must set totalHP before calling it. CheckHit then runs the virtual Hit and Break in turn.
 */
#include "world/module_objects/module_object_breakable.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "systems/audio/fmod_event_manager.h"

ENGINE_REGISTER_TYPE(ModuleObject_Breakable);

void ModuleObject_Breakable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_door", _door);
    a("totalHP", totalHP);
    a("_breakBoardSFXString", _breakBoardSFXString);
    a("_eventsOnComplete", _eventsOnComplete);
}

void ModuleObject_Breakable::Start() {
    hp_ = totalHP;
    if (!_door) engine::Log::Warning("{} on \"{}\": _door: not set", typeName(), gameObject()->name());
}

void ModuleObject_Breakable::CheckHit() {
    Hit();
    if (hp_ <= 0) Break();
}

void ModuleObject_Breakable::Hit() {
    --hp_;
    FMODEventManager::PlayOneShot(_breakBoardSFXString, gameObject());
}

void ModuleObject_Breakable::Break() {
    // hp_ keeps falling below zero on further hits and CheckHit calls Break each time, so this
    // flag keeps the events and the door to one run.
    if (broken_) return;
    broken_ = true;
    engine::Log::Info("{} \"{}\": every plank is broken; the door unlocks", typeName(), gameObject()->name());
    Orvak::Common::GameEvents::GameEventManager::Execute(_eventsOnComplete);
    if (auto* door = _door.get()) {
        door->Unlock();
        door->TryToOpen();
    }
}
