#pragma once
// The navigation subsystem: the registered surfaces (in registration order), the off-mesh links
// and the agents, which it moves after the frame's Update.
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class OffMeshLink;

class NavWorld final : public Subsystem {
  public:
    NavWorld();
    ~NavWorld() override;

    // The current engine's world; one is added when none exists yet (tests, tools).
    static NavWorld& Get();
    static NavWorld* Find();

    const char* name() const override { return "Navigation"; }
    void AfterUpdate() override;

    // Enabled surfaces in the order they registered.
    const std::vector<NavMeshSurface*>& surfaces() const { return surfaces_; }
    // Every off-mesh link component alive, enabled or not, in creation order.
    const std::vector<OffMeshLink*>& links() const { return links_; }
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }
    // Grows whenever any surface's mesh is built, removed or switched on or off.
    uint64_t generation() const { return generation_; }

    // Moves every agent by `dt` seconds (the frame hook uses the frame time).
    void UpdateAgents(float dt);

    // Component hooks.
    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    void SurfaceChanged();
    void RegisterLink(OffMeshLink* l);
    void UnregisterLink(OffMeshLink* l);
    void LinkStateChanged(OffMeshLink* l);
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);

  private:
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<OffMeshLink*> links_;
    std::vector<NavMeshAgent*> agents_;
    uint64_t generation_ = 1;
};

}  // namespace engine
