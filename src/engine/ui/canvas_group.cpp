/*
 * Registers the type and passes the group's four settings to the archive by name, after those of
 * the base class.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(CanvasGroup);

void CanvasGroup::Serialize(Archive& a) {
    Super::Serialize(a);
    a("alpha", alpha);
    a("interactable", interactable);
    a("blocksRaycasts", blocksRaycasts);
    a("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine::ui
