#pragma once
// A device and the index of the player it belongs to.
#include "common/input/input_device_data.h"
#include "engine/core/archive.h"
#include "engine/core/ref.h"

namespace Orvak::Common::Input {

struct InputDeviceIndexPair {
    engine::Ref<InputDeviceData> inputDeviceData;
    int index = 0;

    InputDeviceIndexPair() = default;
    InputDeviceIndexPair(InputDeviceData* newInputDeviceData, int newIndex)
        : inputDeviceData(newInputDeviceData), index(newIndex) {}

    void Serialize(engine::Archive& a) {
        a("inputDeviceData", inputDeviceData);
        a("index", index);
    }
};

}  // namespace Orvak::Common::Input
