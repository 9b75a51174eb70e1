#pragma once
// The lives screen. Only what the adverts hear is here; the screen comes with its behaviour.
#include "common/utility/secure_event.h"

class UI_LivesScreen {
  public:
    // The loss of a life has been shown.
    static Orvak::Common::Utility::SecureEvent<>& liveLostEvent();
    // A lives screen is alive.
    static inline bool losingLife = false;
};
