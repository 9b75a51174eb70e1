#pragma once
// The player's link to the HUD. Only the event the adverts hear is here; the link comes with its
// behaviour.
#include "common/utility/secure_event.h"

class Actor_Hud {
  public:
    // An advert is due (every 300 s of real time in the practice mode).
    static Orvak::Common::Utility::SecureEvent<>& requestAdEvent();
};
