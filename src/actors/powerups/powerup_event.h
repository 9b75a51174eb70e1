#pragma once
// Raised with a power-up's data: on every use (the HUD timers, the cupcake thrower) and when a
// running power-up ends.
#include "common/utility/secure_event.h"

class PowerupData;

class PowerupEvent : public Orvak::Common::Utility::SecureEvent<PowerupData*> {};
