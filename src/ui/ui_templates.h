#pragma once
// Screens and popups make their rows, badges and dialogs from object templates: one way to do it,
// which names the asking component in the log when the template is missing or broken.
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

class UI_Templates {
  public:
    // The new object under `parent`; null (logged with `owner`) when there is no template or it
    // cannot be built.
    static engine::GameObject* Instantiate(const engine::Template* tpl, engine::Transform* parent,
                                           const char* owner);
    // The same, then the new object's component of type T; an object without one is destroyed.
    template <class T>
    static T* InstantiateWith(const engine::Template* tpl, engine::Transform* parent, const char* owner) {
        engine::GameObject* go = Instantiate(tpl, parent, owner);
        if (!go) return nullptr;
        if (auto* t = go->GetComponent<T>()) return t;
        Reject(go, owner, T::StaticTypeName());
        return nullptr;
    }

  private:
    static void Reject(engine::GameObject* go, const char* owner, const char* wanted);
};
