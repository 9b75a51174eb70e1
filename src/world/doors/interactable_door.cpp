/*
 * Runs a door's lock, swing and sounds, and keeps the shared map from off-mesh link to door. Start
 * registers the door, claims its link and then applies the starting lock state; after that
 * Interact leads to TryToOpen, which picks between Wiggle, Open and Close. Lock and Unlock touch
 * only the lock flag and the link, so locking an open door leaves it standing open. A collider,
 * animation or link that is not set is skipped.
 */
#include "world/doors/interactable_door.h"

#include "ai/navigation/noise.h"
#include "ai/navigation/pathing.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "systems/audio/fmod_event_manager.h"

ENGINE_REGISTER_TYPE(Interactable_Door);

namespace {
// The link map is static and outlives any one door, so its clearing is handed to the engine's
// reset hooks.
const engine::StaticResetRegistrar g_reset("Interactable_Door", &Interactable_Door::Reset);
constexpr float kDoorNoise = 15.0f;
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
}  // namespace

void Interactable_Door::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_rootObject", _rootObject);
    a("_lockedAtStart", _lockedAtStart);
    a("_openCloseAnimation", _openCloseAnimation);
    a("_wiggleAnimation", _wiggleAnimation);
    a("_pathfindingLink", _pathfindingLink);
    a("_collider", _collider);
    a("_closeSoundEffect", _closeSoundEffect);
    a("_lockSoundEffect", _lockSoundEffect);
    a("open", open);
}

bool Interactable_Door::DebugUnlockAllowed() {
    return kDebugBuild || engine::Application::isDevelopment();
}

void Interactable_Door::Start() {
    Pathing::RegisterDoor(this);
    if (_pathfindingLink) {
        // Entries of doors gone with an unloaded house are dropped, so a reloaded house binds anew.
        std::erase_if(_doorLinks, [](const auto& entry) { return !entry.first || !entry.second; });
        // emplace leaves an existing entry alone, which is how the first of two doors naming the
        // same link keeps it. Comparing with this lets a door that already holds the entry pass
        // without an error.
        auto [it, added] = _doorLinks.emplace(_pathfindingLink, this);
        if (!added && it->second.get() != this)
            engine::Log::Error(
                "Interactable_Door \"{}\": its link \"{}\" already belongs to door \"{}\"; the first door "
                "keeps it",
                gameObject()->name(), _pathfindingLink->gameObject()->name(),
                it->second->gameObject()->name());
    }
    // Unlock is virtual, so a derived door's override also decides the link's state at the start;
    // Lock is the same for every door.
    if (_lockedAtStart)
        Lock();
    else
        Unlock();
}

void Interactable_Door::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::U) && DebugUnlockAllowed()) Unlock();
}

void Interactable_Door::OnDestroy() {
    Pathing::DeregisterDoor(this);
    // The entry goes only if it is this door's own. A door that lost the claim to a shared link
    // must not erase the entry of the door that holds it.
    if (auto it = _doorLinks.find(_pathfindingLink); it != _doorLinks.end() && it->second.get() == this)
        _doorLinks.erase(it);
}

bool Interactable_Door::CanInteract(Actor* actor) {
    return !_aiPassingThrough && Interactable::CanInteract(actor);
}

void Interactable_Door::Interact(Actor* actor) {
    Interactable::Interact(actor);
    TryToOpen();
}

void Interactable_Door::Lock() {
    _locked = true;
    if (auto* link = _pathfindingLink.get()) link->setActivated(false);
}

void Interactable_Door::Unlock() {
    _locked = false;
    if (auto* link = _pathfindingLink.get()) link->setActivated(true);
}

void Interactable_Door::TryToOpen() {
    if (_locked) {
        Wiggle();
        return;
    }
    if (open)
        Close();
    else
        Open();
    // Reached only when the door has moved, since a locked door returned above. Open and Close
    // make no such noise themselves, so code that calls them directly moves the door without it.
    Noise::MakeNoise(transform()->position(), kDoorNoise);
}

void Interactable_Door::PlayAtDoor(const std::string& eventPath) {
    FMODEventManager::PlayOneShot(eventPath, gameObject());
}

void Interactable_Door::Open() {
    open = true;
    if (auto* c = _collider.get()) c->setEnabled(false);
    // A rattle still running is ended before the swing starts, so the two animations do not play
    // over each other.
    if (auto* w = _wiggleAnimation.get(); w && w->playing()) w->Stop(true);
    PlayAtDoor(_searchSoundEffect);
    if (auto* swing = _openCloseAnimation.get()) swing->Play(false);
}

void Interactable_Door::Close() {
    open = false;
    if (auto* c = _collider.get()) c->setEnabled(true);
    if (auto* w = _wiggleAnimation.get(); w && w->playing()) w->Stop(true);
    PlayAtDoor(_closeSoundEffect);
    if (auto* swing = _openCloseAnimation.get()) swing->PlayReverse(false);
}

void Interactable_Door::Wiggle() {
    // The reverse of Open and Close: here a running swing gives way to the rattle. The open flag
    // and the collider stay as they are.
    if (auto* swing = _openCloseAnimation.get(); swing && swing->playing()) swing->Stop(false);
    PlayAtDoor(_lockSoundEffect);
    if (auto* w = _wiggleAnimation.get()) w->Play(true);
}
