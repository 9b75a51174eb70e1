/*
 * Gives events that pass an InputDeviceData pointer a type of their own.
 */
#pragma once
#include "common/input/input_device_data.h"
#include "common/utility/secure_event.h"

namespace Orvak::Common::Input {

class DeviceEvent : public Utility::SecureEvent<InputDeviceData*> {};

}  // namespace Orvak::Common::Input
