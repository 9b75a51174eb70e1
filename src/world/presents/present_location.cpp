/*
 * Passes the spot's type through the archive, so scene data can choose it.
 */
#include "world/presents/present_location.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PresentLocation);

void PresentLocation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("locationType", locationType);
}
