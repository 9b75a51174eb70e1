#pragma once
// The hinged cover of a wire box: using it opens or closes the box, except while the box's alarm
// sounds.
#include "engine/core/ref.h"
#include "world/interactables/interactable.h"

class ModuleObject_WireBox;

class Interactable_WireBoxDoor : public Interactable {
    ENGINE_TYPE(Interactable_WireBoxDoor, Interactable)
  public:
    engine::Ref<ModuleObject_WireBox> _wireBox;
    bool _interactable = true;

    void SetInteractableState(bool state) { _interactable = state; }
    void Interact(Actor* actor) override;
    void Serialize(engine::Archive& a) override;
};
