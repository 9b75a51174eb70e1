/*
 * Adds VerticalLayoutGroup to the type registry; its behaviour is in the header.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(VerticalLayoutGroup);

}  // namespace engine::ui
