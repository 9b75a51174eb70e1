#pragma once
#include "engine/core/archive.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;

// A part of a game object. Components are owned by their game object and destroyed with it.
class Component : public Object {
    ENGINE_TYPE(Component, Object)
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Called by the game object when this component joins it (after construction, before
    // fields are read). Components that hold engine resources create them later, in Awake or
    // OnEnable.
    virtual void OnAttached() {}
    // The owning object became active or inactive in the hierarchy.
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}

  protected:
    void DestroyNow() override;

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
