/*
 * Starts, tracks and removes the player's power-up modules. CreatePowerup looks the id up in the
 * database, instantiates the entry's prefab under powerupHolder, attaches its module to the actor
 * and lists it. When the module raises powerupEnd, DestroyPowerup undoes those steps. The list
 * activePowerupModules_ is what the running checks search, so a module has to be in it for as long
 * as it counts as running.
 */
#include "actors/powerups/actor_powerups.h"

#include <algorithm>

#include "actors/framework/actor.h"
#include "actors/player/actor_input.h"
#include "actors/powerups/actor_powerup_module.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "systems/inventory/powerup_data.h"
#include "systems/inventory/powerups_database.h"

ENGINE_REGISTER_TYPE(Actor_Powerups);

void Actor_Powerups::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("powerupHolder", powerupHolder);
    a("debugData", debugData);
}

void Actor_Powerups::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    input_ = GetBehaviour<Actor_Input>();
}

void Actor_Powerups::UpdateBehaviour() {
    if (engine::Application::isDevelopment() && engine::Input::GetKeyDown(engine::KeyCode::P))
        DebugCreatePowerup();
}

void Actor_Powerups::TerminateBehaviour() {
    // Unsubscribes from the modules still alive and forgets them; their objects are not destroyed
    // here.
    for (auto& m : activePowerupModules_)
        if (auto* module = m.get()) module->powerupEnd.RemoveListener(this, &Actor_Powerups::DestroyPowerup);
    activePowerupModules_.clear();
}

bool Actor_Powerups::CreatePowerup(PowerupData* data) {
    if (!data || IsPowerupRunning(data)) return false;
    // The search does not stop at a match, so with duplicate ids the last entry in the database
    // wins.
    PowerupData* entry = nullptr;
    if (auto* db = PowerupsDatabase::instance())
        for (auto& e : db->entries)
            if (e && e->id == data->id) entry = e.get();
    if (!entry) {
        engine::Log::Warning("Actor_Powerups: no power-up \"{}\" in the power-up database; nothing started",
                             data->id);
        return false;
    }
    // The map is an item of the database too, but it runs nothing.
    if (!entry->_powerupPrefab) {
        engine::Log::Info("Actor_Powerups: {}: _powerupPrefab: none; \"{}\" starts nothing", entry->path(),
                          entry->id);
        return false;
    }
    auto made =
        engine::Engine::Current().scenes().Instantiate(entry->_powerupPrefab->path(), powerupHolder.get());
    if (!made) {
        engine::Log::Error("Actor_Powerups: {}: _powerupPrefab: {}", entry->path(), made.error());
        return false;
    }
    auto* module = (*made)->GetComponent<Actor_PowerupModule>();
    if (!module) {
        engine::Log::Error("Actor_Powerups: {}: _powerupPrefab: {} carries no power-up behaviour",
                           entry->path(), entry->_powerupPrefab->path());
        engine::Object::Destroy(*made);
        return false;
    }
    // Data set in the prefab is kept. Otherwise the entry is filled in, because GetPowerup and
    // DestroyPowerup find a module by the id in its powerupData.
    if (!module->powerupData) module->powerupData = entry;
    // Listing and subscribing come before Init because a module may end inside Init, as the
    // cupcake one does; DestroyPowerup then has to find it here.
    activePowerupModules_.emplace_back(module);
    module->powerupEnd.AddListener(this, &Actor_Powerups::DestroyPowerup);
    if (actor) actor->AddBehaviour(module);
    // Listeners get the caller's data, not the database entry, and hear of the use while the
    // module is still attached.
    powerupUsedEvent.Invoke(data);
    // The module may already be removed when this returns, so it is not touched afterwards.
    module->Init();
    return true;
}

bool Actor_Powerups::IsPowerupRunning(const PowerupData* data) const {
    return data && IsPowerupRunning(data->id);
}

bool Actor_Powerups::IsPowerupRunning(const std::string& id) const {
    return GetPowerup(id) != nullptr;
}

// Returns null when no listed module has the id. Entries whose reference is empty or that carry no
// data are passed over.
Actor_PowerupModule* Actor_Powerups::GetPowerup(const std::string& id) const {
    for (auto& m : activePowerupModules_)
        if (auto* module = m.get(); module && module->powerupData && module->powerupData->id == id)
            return module;
    return nullptr;
}

std::vector<Actor_PowerupModule*> Actor_Powerups::GetActivePowerupModules() const {
    std::vector<Actor_PowerupModule*> out;
    for (auto& m : activePowerupModules_)
        if (auto* module = m.get()) out.push_back(module);
    return out;
}

void Actor_Powerups::DestroyPowerup(PowerupData* data) {
    if (!data) return;
    // Matched by id, so any PowerupData with the same id ends the power-up; an id that is not
    // running does nothing.
    auto it = std::find_if(activePowerupModules_.begin(), activePowerupModules_.end(),
                           [&](auto& m) { return m && m->powerupData && m->powerupData->id == data->id; });
    if (it == activePowerupModules_.end()) return;
    // The pointer is taken before the erase, which invalidates the iterator.
    Actor_PowerupModule* module = it->get();
    activePowerupModules_.erase(it);
    module->powerupEnd.RemoveListener(this, &Actor_Powerups::DestroyPowerup);
    if (actor) actor->RemoveBehaviour(module);
    // Last step, after the list, the event and the actor have let go of the module. The whole
    // object made from the prefab goes, not just the behaviour.
    engine::Object::Destroy(module->gameObject());
}

void Actor_Powerups::DebugCreatePowerup() {
    CreatePowerup(debugData.get());
}
