/*
 * Delivers UI events to components that implement a handler interface H. GetEventHandler climbs
 * from an object through its transform parents to the nearest one able to handle H, Execute runs
 * the callback on the matching components of one object, and ExecuteHierarchy chains the two and
 * returns the object found.
 */
#pragma once
// Handler lookup templates of EventSystem.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine::ui {

namespace detail {
template <class H>
bool HasHandler(GameObject* go) {
    for (auto& c : go->components()) {
        if (!dynamic_cast<H*>(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // A handler that is not a Behaviour has no enabled flag to consult, so it counts.
        if (!b || b->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace detail

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (g->activeInHierarchy() && detail::HasHandler<H>(g)) return g;
        auto* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy()) return false;
    // Matches are collected before any callback runs, so a handler that changes the component list
    // cannot disturb the loop.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get())) comps.emplace_back(c.get());
    bool any = false;
    for (auto& c : comps) {
        if (!c) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c.get()));
        any = true;
    }
    return any;
}

template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, std::forward<F>(fn));
    return target;
}

}  // namespace engine::ui
