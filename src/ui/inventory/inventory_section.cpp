/*
 * Switches a section's header and content together and remembers the state.
 */
#include "ui/inventory/inventory_section.h"

#include "engine/core/game_object.h"

void InventorySection::SetActive(bool newActive) {
    active = newActive;
    // Either part may be missing; the other is still switched.
    for (auto* rect : {header.get(), content.get()})
        if (rect) rect->gameObject()->SetActive(newActive);
}

void InventorySection::Serialize(engine::Archive& a) {
    a("header", header);
    a("content", content);
}
