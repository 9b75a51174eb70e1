#pragma once
// The application configuration: input device per platform, cursor lock, release-build flag,
// server configuration and version number.
#include <string>
#include <vector>

#include "common/utility/asset_singleton.h"
#include "systems/settings/platform_info.h"
#include "systems/web/server_config_data.h"

class ApplicationConfigData : public Orvak::Common::Utility::AssetSingleton<ApplicationConfigData> {
    ENGINE_TYPE(ApplicationConfigData, Orvak::Common::Utility::AssetSingleton<ApplicationConfigData>)
  public:
    bool lockCursor = false;
    bool releaseBuild = false;
    engine::Ref<ServerConfigData> serverConfig;
    std::string versionNumber;

    // The first entry listing the running platform; an empty entry when none does.
    PlatformInfo currentPlatformInfo() const;
    Orvak::Common::Input::InputDeviceData* currentInputDevice() const;
    const std::vector<PlatformInfo>& platforms() const { return _platforms; }

    void Serialize(engine::Archive& a) override;

  private:
    std::vector<PlatformInfo> _platforms;
};
