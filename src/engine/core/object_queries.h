/*
 * Gathers components by walking the loaded scenes one after another and the persistent scene last,
 * and returns plain pointers that do not keep their objects alive.
 */
#pragma once
// Components of a type across every loaded scene and the persistent one, in creation order.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (!Engine::HasCurrent()) return out;
    auto& sm = Engine::Current().scenes();
    std::vector<Scene*> scenes = sm.loadedScenes();
    scenes.push_back(sm.persistentScene());
    for (Scene* s : scenes)
        for (auto& go : s->objects()) {
            // Objects already marked for destruction are left out even when includeInactive is
            // true.
            if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
            for (T* c : go->GetComponents<T>())
                out.push_back(c);
        }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    // The full list is built even for one result.
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
