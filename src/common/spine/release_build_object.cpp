/*
 * Sets its object's active state on Awake by comparing a serialized flag with the build
 * configuration.
 */
#include "common/spine/release_build_object.h"

#include "common/spine/application_config_data.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ReleaseBuildObject);

void ReleaseBuildObject::Awake() {
    auto* config = ApplicationConfigData::instance();
    // A missing config counts as a non-release build.
    bool release = config && config->releaseBuild;
    gameObject()->SetActive(_releaseBuildState == release);
}

void ReleaseBuildObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_releaseBuildState", _releaseBuildState);
}
