#pragma once
// The monster's brain. Only the event the achievements hear is here; the brain comes with its
// behaviour.
#include "common/utility/secure_event.h"

class Actor_MonsterAI {
  public:
    // The monster has eaten a cupcake.
    static Orvak::Common::Utility::SecureEvent<>& ateCupcakeEvent();
};
