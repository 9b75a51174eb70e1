/*
 * Saves the link to the searchable through which the group hears of finds.
 */
#include "world/wandering/wandering_prop.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(WanderingProp);

void WanderingProp::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_searchable", _searchable);
}
