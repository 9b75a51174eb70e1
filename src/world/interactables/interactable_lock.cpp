/*
 * Starts locked and opens when used, with SetLockState as the one place that changes the flag and
 * both state objects together. Nothing here locks it again after a use.
 */
#include "world/interactables/interactable_lock.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_Lock);

void Interactable_Lock::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_lockedStateGO", _lockedStateGO);
    a("_unlockedStateGO", _unlockedStateGO);
}

void Interactable_Lock::Start() {
    SetLockState(true);
}

void Interactable_Lock::Interact(Actor* actor) {
    // The triggers run first, so they still find the lock closed.
    Interactable::Interact(actor);
    SetLockState(false);
}

void Interactable_Lock::SetLockState(bool state) {
    engine::Log::Info("lockstate = {}", state ? "True" : "False");
    _locked = state;
    if (auto* go = _lockedStateGO.get()) go->SetActive(state);
    if (auto* go = _unlockedStateGO.get()) go->SetActive(!state);
}
