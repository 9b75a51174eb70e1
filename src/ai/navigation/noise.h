#pragma once
// The noise bus: anything the monster could hear announces a position and a radius; the brain
// decides whether it heard it. A second event wakes a hiding monster at once. Designers make
// noises through the game event "makeNoiseEvent" ("PositionObject", "Radius").
#include <glm/vec3.hpp>

#include "common/utility/secure_event.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

// Position and radius in metres.
class NoiseEvent : public Orvak::Common::Utility::SecureEvent<glm::vec3, float> {};

class Noise {
  public:
    static NoiseEvent& noiseEvent() { return _noiseEvent; }
    static Orvak::Common::Utility::SecureEvent<>& wakeMonsterEvent() { return _wakeMonsterEvent; }

    // A noise with a position or radius that is not finite is dropped with a log line.
    static void MakeNoise(const glm::vec3& position, float radius);
    // Start-up hook, after the first scene has loaded.
    static void Initialize();
    // At the "PositionObject" when it exists, else at the player, else at the origin; the
    // payload's float "Radius" (0 without one).
    static void NoiseReceived(const Orvak::Common::GameEvents::GameEventInfo& info);

    static void Reset();

  private:
    static inline NoiseEvent _noiseEvent;
    static inline Orvak::Common::Utility::SecureEvent<> _wakeMonsterEvent;
};
