/*
 * Pairs a list of platform names with the input device used on them, and answers whether a given
 * name is in the list.
 */
#pragma once
// One per-platform entry of the application configuration.
#include <algorithm>
#include <string>
#include <vector>

#include "common/input/input_device_data.h"
#include "engine/core/archive.h"
#include "engine/core/ref.h"

struct PlatformInfo {
    std::vector<std::string> platforms;
    engine::Ref<Orvak::Common::Input::InputDeviceData> inputDevice;

    // The match is exact and case-sensitive; an empty list supports no platform.
    bool PlatformSupported(const std::string& platform) const {
        return std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
    }
    void Serialize(engine::Archive& a) {
        a("platforms", platforms);
        a("inputDevice", inputDevice);
    }
};
