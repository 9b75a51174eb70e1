/*
 * Owns a scene's game objects: Adopt takes ownership, Release gives it back to the caller, and
 * destroying the scene destroys whatever is still held.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

Scene::Scene(int handle, std::string name, std::string path)
    : handle_(handle), name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() {
    DestroyAllObjects();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (!go->transform()->parent()) out.push_back(go.get());
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    // Newest first: destroying a scene frees from the back.
    auto it = std::find_if(objects_.rbegin(), objects_.rend(), [&](auto& p) { return p.get() == go; });
    // Null means this scene does not own the object.
    if (it == objects_.rend()) return nullptr;
    auto owned = std::move(*it);
    // The base of a reverse iterator lies one element further on, so stepping once first makes it
    // point at the emptied slot.
    objects_.erase(std::next(it).base());
    return owned;
}

void Scene::DestroyAllObjects() {
    // Roots first (they take their children), newest first.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        // The search restarts after each destruction because the list has changed. An object whose
        // parent lives in another scene also counts as a root.
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if (!(*it)->transform()->parent() ||
                (*it)->transform()->parent()->gameObject()->scene() != this) {
                root = it->get();
                break;
            }
        // Falls back to the newest object if none qualifies.
        if (!root) root = objects_.back().get();
        Object::DestroyImmediate(root);
    }
}

}  // namespace engine
