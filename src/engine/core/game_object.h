#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
    ENGINE_TYPE(GameObject, Object)
  public:
    // Creates an active object with a transform in `scene` (the active scene when null).
    static GameObject* Create(const std::string& name, Scene* scene = nullptr);
    // For loaders: the object stays inactive in the hierarchy until FinishLoad.
    static GameObject* CreateForLoad(const std::string& name, Scene* scene);
    // First active object of that name in any loaded scene.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    int layer() const { return layer_; }
    // A new layer counts as a change of the transform for the systems that mirror it (physics
    // files colliders by layer).
    void setLayer(int layer) {
        if ((layer & 31) == layer_) return;
        layer_ = layer & 31;
        if (transform_) transform_->Changed();
    }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    // Never moves once loaded ("static" in data): the renderer may merge its mesh with others.
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // True when this object or one of its parents is marked for destruction.
    bool destroyPendingInHierarchy() const;
    void SetActive(bool active);

    Component* AddComponent(const std::string& typeName);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g;
             g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByType(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine internals: the loader builds objects inactive-in-hierarchy and activates them once
    // all fields are read.
    Component* Attach(std::unique_ptr<Component> c);
    void RemoveComponent(Component* c);
    void BeginLoad() { loading_ = true; }
    void FinishLoad();
    void MoveToScene(Scene* s);
    void RefreshActiveInHierarchy();

  protected:
    void DestroyNow() override;

  private:
    friend class Scene;
    friend class Transform;
    GameObject() = default;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (auto* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void ActivateComponent(Component* c);
    void ApplyActiveChange(bool nowActive);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool loading_ = false;
    bool static_ = false;
    friend struct GameObjectFactory;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
