/*
 * Keeps non-owning lists of surfaces, links and agents, and steps the agents once a frame. When a
 * link changes state or goes away, the change is pushed into the mesh data of each listed surface.
 * Those events and surface changes raise one shared generation counter, while registering a link
 * or an agent leaves it alone.
 */
#include "engine/nav/nav_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"

namespace engine {

NavWorld::NavWorld() = default;
NavWorld::~NavWorld() = default;

NavWorld* NavWorld::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().Get<NavWorld>();
}

NavWorld& NavWorld::Get() {
    if (auto* w = Find()) return *w;
    auto w = std::make_unique<NavWorld>();
    NavWorld* raw = w.get();
    Engine::Current().AddSubsystem(std::move(w));
    return *raw;
}

void NavWorld::AfterUpdate() {
    UpdateAgents(Time::deltaTime());
}

void NavWorld::UpdateAgents(float dt) {
    // Works on a copy of references: a Step that adds or removes an agent would otherwise
    // invalidate the iteration over agents_. The null check skips agents that are gone by their
    // turn.
    std::vector<Ref<NavMeshAgent>> agents(agents_.begin(), agents_.end());
    for (auto& a : agents)
        if (a) a->Step(dt);
}

void NavWorld::AddSurface(NavMeshSurface* s) {
    // A repeated add keeps the surface's first place in the list, yet still raises the generation.
    if (std::find(surfaces_.begin(), surfaces_.end(), s) == surfaces_.end()) surfaces_.push_back(s);
    SurfaceChanged();
}

void NavWorld::RemoveSurface(NavMeshSurface* s) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), s), surfaces_.end());
    SurfaceChanged();
}

void NavWorld::SurfaceChanged() {
    ++generation_;
}

void NavWorld::RegisterLink(OffMeshLink* l) {
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) links_.push_back(l);
}

void NavWorld::UnregisterLink(OffMeshLink* l) {
    links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end());
    for (auto* s : surfaces_)
        if (auto* d = s->data()) d->ApplyLinkFlags(l, true);
    ++generation_;
}

void NavWorld::LinkStateChanged(OffMeshLink* l) {
    for (auto* s : surfaces_)
        if (auto* d = s->data()) d->ApplyLinkFlags(l);
    ++generation_;
}

void NavWorld::AddAgent(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}

void NavWorld::RemoveAgent(NavMeshAgent* a) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

}  // namespace engine
