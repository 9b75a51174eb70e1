#pragma once
// The slime movement loop of the older creatures' sounds: it plays while the path follower
// moves, at the actor, its volume the follower's speed times a factor (at most 1).
#include <string>

#include "engine/audio/audio_event_instance.h"
#include "engine/core/transform.h"

class Actor_Pathfinding;

class SlimeMovementLoop {
  public:
    void Update(const std::string& eventPath, const Actor_Pathfinding* pathfinding,
                const engine::Transform* at, float volumeFactor);
    // Stops it, letting it fade out, and releases it; nothing when it does not play.
    void Stop();
    bool playing() const { return _movementSoundPlaying; }

  private:
    engine::AudioEventInstance _slimeMovementInstance;
    bool _movementSoundPlaying = false;
};
