#pragma once
// The slime-shades power-up. Only its two events are here so far (the searchables' markers of
// hidden family members show while the shades are on); the power-up comes with its behaviour.
#include "common/utility/secure_event.h"

class Actor_PowerupModule_SlimeShades {
  public:
    static Orvak::Common::Utility::SecureEvent<>& shadesOnEvent();
    static Orvak::Common::Utility::SecureEvent<>& shadesOffEvent();
};
