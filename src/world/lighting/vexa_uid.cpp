/*
 * Keeps the registry that turns an id into its live holder, and remembers which game object
 * carries the front end. Awake registers the id and starts listening for scene loads; OnDestroy
 * undoes both, and the destructor repeats the cleanup for whatever is left. Both shared values are
 * function-local statics, built on first use, and Reset empties them.
 */
#include "world/lighting/vexa_uid.h"

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "world/lighting/vexa_front_end.h"

namespace Vexa {

ENGINE_REGISTER_TYPE(Vexa_UID);

namespace {
const engine::StaticResetRegistrar g_reset("Vexa_UID", &Vexa_UID::Reset);

engine::Ref<engine::GameObject>& Manager() {
    static engine::Ref<engine::GameObject> m;
    return m;
}

// On its way out: destroyed at the end of this frame, itself or with an object above it. A
// restart's new holders take the ids over from the old scene's.
bool Leaving(const Vexa_UID& uid) {
    if (uid.destroyRequested()) return true;
    for (engine::Transform* t = uid.transform(); t; t = t->parent())
        if (t->gameObject()->destroyRequested()) return true;
    return false;
}
}  // namespace

std::unordered_map<std::string, engine::Ref<Vexa_UID>>& Vexa_UID::allGuids() {
    static std::unordered_map<std::string, engine::Ref<Vexa_UID>> guids;
    return guids;
}

Vexa_UID* Vexa_UID::Find(const std::string& id) {
    auto& guids = allGuids();
    auto it = guids.find(id);
    return it == guids.end() ? nullptr : it->second.get();
}

engine::GameObject* Vexa_UID::managerInstance() {
    return Manager().get();
}

void Vexa_UID::Reset() {
    allGuids().clear();
    Manager() = nullptr;
}

// OnDestroy zeroes the listener id, so the listener isn't removed twice. The HasCurrent test
// covers a component that outlives the engine.
Vexa_UID::~Vexa_UID() {
    Unregister();
    if (levelLoadedListener_ && engine::Engine::HasCurrent())
        engine::Engine::Current().scenes().RemoveSceneLoadedListener(levelLoadedListener_);
}

// An empty id is never registered. A taken id changes hands only if its holder is gone, or is
// leaving while this one stays: when a restart loads a second "door_1", the new holder replaces
// the one being destroyed.
const std::string& Vexa_UID::GenerateUniqueID() {
    if (m_uniqueId.empty()) return m_uniqueId;
    auto [it, added] = allGuids().try_emplace(m_uniqueId, this);
    if (!added) {
        Vexa_UID* holder = it->second.get();
        if (!holder || (holder != this && Leaving(*holder) && !Leaving(*this))) it->second = this;
    }
    return m_uniqueId;
}

void Vexa_UID::Unregister() {
    auto& guids = allGuids();
    auto it = guids.find(m_uniqueId);
    // The entry may already belong to a successor that took the id over, so it is erased only if
    // its handle is this component's own.
    if (it != guids.end() && it->second.handle() == handle()) guids.erase(it);
}

void Vexa_UID::SetManagerInstanceID() {
    if (GetComponent<Vexa_FrontEnd>()) Manager() = gameObject();
}

void Vexa_UID::Awake() {
    GenerateUniqueID();
    SetManagerInstanceID();
    // The listener captures a Ref instead of `this`, so a call that arrives after the component is
    // gone ends at the null test.
    engine::Ref<Vexa_UID> self(this);
    levelLoadedListener_ = engine::Engine::Current().scenes().AddSceneLoadedListener([self](engine::Scene*) {
        if (!self) return;
        self->SetManagerInstanceID();
        self->allowRecreate = true;
    });
}

void Vexa_UID::OnDestroy() {
    if (levelLoadedListener_)
        engine::Engine::Current().scenes().RemoveSceneLoadedListener(levelLoadedListener_);
    levelLoadedListener_ = 0;
    Unregister();
}

void Vexa_UID::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("m_uniqueId", m_uniqueId);
    a("m_searchTags", m_searchTags);
    a("allowRecreate", allowRecreate);
}

}  // namespace Vexa
