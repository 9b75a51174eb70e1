#pragma once
// Describes one input device: the identity of a device and the glyphs of its buttons.
#include <string>
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/asset.h"

namespace Orvak::Common::Input {

class InputDeviceData : public engine::Asset {
    ENGINE_TYPE(InputDeviceData, engine::Asset)
  public:
    struct DeviceButtonIcon {
        std::string id;
        std::string sprite;  // image path in data/
        std::string tmpSpriteName;
        void Serialize(engine::Archive& a) {
            a("id", id);
            a("sprite", sprite);
            a("tmpSpriteName", tmpSpriteName);
        }
    };

    const std::string& tmpSpriteAsset() const { return _tmpSpriteAsset; }
    // Empty when no entry has that id.
    std::string GetDeviceButtonIcon(const std::string& id) const;
    std::string GetTMPSpriteName(const std::string& id) const;

    void Serialize(engine::Archive& a) override {
        a("_tmpSpriteAsset", _tmpSpriteAsset);
        a("_deviceButtonIcons", _deviceButtonIcons);
    }

  private:
    std::string _tmpSpriteAsset;
    std::vector<DeviceButtonIcon> _deviceButtonIcons;
};

}  // namespace Orvak::Common::Input
