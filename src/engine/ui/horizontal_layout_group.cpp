/*
 * Registers the left-to-right layout group, whose arranging code is inherited.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(HorizontalLayoutGroup);

}  // namespace engine::ui
