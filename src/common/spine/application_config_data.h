#pragma once
// The application configuration: input device per platform, cursor lock, release-build flag,
// server configuration, version number and the links the menus open or share.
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
    // Links the menus open in the browser or share.
    std::string privacyPolicyLink;
    std::string communityLink;
    std::string siteLink;

    // The first entry listing the running platform; an empty entry when none does.
    PlatformInfo currentPlatformInfo() const;
    Orvak::Common::Input::InputDeviceData* currentInputDevice() const;
    const std::vector<PlatformInfo>& platforms() const { return _platforms; }

    void Serialize(engine::Archive& a) override;

  private:
    std::vector<PlatformInfo> _platforms;
};
