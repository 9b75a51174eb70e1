/*
 * Runs the ordinary interaction first, then activates the off-mesh link; with no link set, only
 * the ordinary interaction takes place.
 */
#include "world/interactables/interactable_secret_passage.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_SecretPassage);

void Interactable_SecretPassage::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_link", _link);
}

void Interactable_SecretPassage::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (auto* link = _link.get()) link->setActivated(true);
}
