/*
 * Looks up a button's glyphs by id in the device's icon list and registers the asset type.
 */
#include "common/input/input_device_data.h"

#include "engine/core/type_registry.h"

namespace Orvak::Common::Input {

ENGINE_REGISTER_TYPE(InputDeviceData);

std::string InputDeviceData::GetDeviceButtonIcon(const std::string& id) const {
    // The first match wins if an id is repeated.
    for (auto& e : _deviceButtonIcons)
        if (e.id == id) return e.sprite;
    return {};
}

std::string InputDeviceData::GetTMPSpriteName(const std::string& id) const {
    for (auto& e : _deviceButtonIcons)
        if (e.id == id) return e.tmpSpriteName;
    return {};
}

}  // namespace Orvak::Common::Input
