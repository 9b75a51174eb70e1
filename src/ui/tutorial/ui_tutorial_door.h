#pragma once
// The tutorial's door step. Only the event the run analytics hear is here; the step comes with
// its behaviour.
#include "common/utility/secure_event.h"

class UI_Tutorial_Door {
  public:
    // The tutorial has been completed.
    static Orvak::Common::Utility::SecureEvent<>& tutorialCompletedEvent();
};
