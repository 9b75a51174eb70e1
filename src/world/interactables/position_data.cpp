/*
 * Registers the pose asset type and passes its position and angle through the archive.
 */
#include "world/interactables/position_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PositionData);

void PositionData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("position", position);
    a("angle", angle);
}
