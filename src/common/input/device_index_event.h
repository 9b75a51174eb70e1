/*
 * Gives events that pass an InputDeviceIndexPair by value a type of their own.
 */
#pragma once
#include "common/input/input_device_index_pair.h"
#include "common/utility/secure_event.h"

namespace Orvak::Common::Input {

class DeviceIndexEvent : public Utility::SecureEvent<InputDeviceIndexPair> {};

}  // namespace Orvak::Common::Input
