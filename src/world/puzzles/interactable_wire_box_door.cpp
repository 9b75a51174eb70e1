/*
 * Passes a use of the cover to its wire box first and to the base interaction second; while
 * `_interactable` is false, neither of the two happens.
 */
#include "world/puzzles/interactable_wire_box_door.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "world/puzzles/module_object_wire_box.h"

ENGINE_REGISTER_TYPE(Interactable_WireBoxDoor);

void Interactable_WireBoxDoor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_wireBox", _wireBox);
    a("_interactable", _interactable);
}

void Interactable_WireBoxDoor::Interact(Actor* actor) {
    if (!_interactable) return;
    if (auto* box = _wireBox.get()) box->UseWireBox();
    Interactable::Interact(actor);
}
