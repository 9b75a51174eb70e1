#pragma once
// An object whose use only runs its trigger list: once per use, and only on the first use
// while `_triggerOnlyOnce` is set. It runs the list itself, not through the base's once-rule,
// so a first use never runs it twice.
#include "world/interactables/interactable.h"

class Interactable_GameEvents : public Interactable {
    ENGINE_TYPE(Interactable_GameEvents, Interactable)
  public:
    void Interact(Actor* actor) override;
    bool triggered() const { return _triggered; }
    void Serialize(engine::Archive& a) override;

    bool _triggerOnlyOnce = false;

  private:
    bool _triggered = false;
};
