#pragma once
// The monster's voice. For now only the sound events of one monster phase, which each monster
// skin lists.
#include <string>

#include "engine/core/archive.h"

class Actor_MonsterSound {
  public:
    struct PhaseEvents {
        std::string walkEvent;
        std::string roarEvent;
        std::string growlEvent;
        std::string eatPlayerEvent;
        std::string eatCupcakeEvent;
        std::string alertEvent;

        void Serialize(engine::Archive& a) {
            a("walkEvent", walkEvent);
            a("roarEvent", roarEvent);
            a("growlEvent", growlEvent);
            a("eatPlayerEvent", eatPlayerEvent);
            a("eatCupcakeEvent", eatCupcakeEvent);
            a("alertEvent", alertEvent);
        }
    };
};
