/*
 * Registers the mask component and saves its one setting after the base class's.
 */
#include "engine/ui/mask.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Mask);

void Mask::Serialize(Archive& a) {
    Super::Serialize(a);
    a("showMaskGraphic", showMaskGraphic);
}

}  // namespace engine::ui
