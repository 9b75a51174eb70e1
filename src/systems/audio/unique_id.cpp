/*
 * Saves the component's id and holds the shared map in a function-local static, which is built at
 * the first call.
 */
#include "systems/audio/unique_id.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(UniqueId);

std::map<std::string, engine::Ref<UniqueId>>& UniqueId::uniqueIds() {
    static std::map<std::string, engine::Ref<UniqueId>> ids;
    return ids;
}

void UniqueId::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("uniqueId", uniqueId);
}
