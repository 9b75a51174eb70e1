#include "world/doors/interactable_door.h"

#include "ai/navigation/noise.h"
#include "ai/navigation/pathing.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_Door);

namespace {
const engine::StaticResetRegistrar g_reset("Interactable_Door", &Interactable_Door::Reset);
constexpr float kDoorNoise = 15.0f;
}  // namespace

void Interactable_Door::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_rootObject", _rootObject);
    a("_lockedAtStart", _lockedAtStart);
    a("_pathfindingLink", _pathfindingLink);
    a("_collider", _collider);
    a("open", open);
}

void Interactable_Door::Start() {
    Pathing::RegisterDoor(this);
    if (_pathfindingLink) {
        auto [it, added] = _doorLinks.emplace(_pathfindingLink, this);
        if (!added && it->second.get() != this)
            engine::Log::Error("Interactable_Door \"{}\": its link \"{}\" already belongs to door \"{}\"",
                               gameObject()->name(), _pathfindingLink->gameObject()->name(),
                               it->second ? it->second->gameObject()->name() : std::string("(destroyed)"));
    }
    if (_lockedAtStart)
        Lock();
    else
        Unlock();
}

void Interactable_Door::OnDestroy() {
    Pathing::DeregisterDoor(this);
    if (auto it = _doorLinks.find(_pathfindingLink); it != _doorLinks.end() && it->second.get() == this)
        _doorLinks.erase(it);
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
    if (_locked) return;
    if (open)
        Close();
    else
        Open();
    Noise::MakeNoise(transform()->position(), kDoorNoise);
}

void Interactable_Door::Open() {
    open = true;
    if (auto* c = _collider.get()) c->setEnabled(false);
}

void Interactable_Door::Close() {
    open = false;
    if (auto* c = _collider.get()) c->setEnabled(true);
}
