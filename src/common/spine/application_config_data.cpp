/*
 * Finds the platform entry that lists the running platform, derives the input device from it, and
 * reads or writes the configuration's fields.
 */
#include "common/spine/application_config_data.h"

#include "engine/core/application.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ApplicationConfigData);

PlatformInfo ApplicationConfigData::currentPlatformInfo() const {
    for (auto& p : _platforms)
        if (p.PlatformSupported(engine::Application::platform())) return p;
    return {};
}

Orvak::Common::Input::InputDeviceData* ApplicationConfigData::currentInputDevice() const {
    // With no matching entry this reads an empty one, and InputController reports a null device as
    // input being off.
    return currentPlatformInfo().inputDevice.get();
}

void ApplicationConfigData::Serialize(engine::Archive& a) {
    a("_platforms", _platforms);
    a("lockCursor", lockCursor);
    a("releaseBuild", releaseBuild);
    a("serverConfig", serverConfig);
    a("versionNumber", versionNumber);
    a("privacyPolicyLink", privacyPolicyLink);
    a("communityLink", communityLink);
    a("siteLink", siteLink);
}
