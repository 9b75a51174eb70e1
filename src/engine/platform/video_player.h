#pragma once
// The video player of a logo: a local stand-in. This build decodes no video, so every clip
// reports that it cannot play (once, in the log) and `isPlaying` stays false; callers show the
// logo's still instead.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {

class VideoPlayer : public Behaviour {
    ENGINE_TYPE(VideoPlayer, Behaviour)
  public:
    std::string clip;  // the clip's path under the data directory

    void Play();
    void Stop();
    bool isPlaying() const { return false; }
    bool isPrepared() const { return false; }
    // The player gave up on the clip (this stand-in does so for every clip it is asked to play).
    bool errorReported() const { return _warned; }

    void Serialize(Archive& a) override;

  private:
    bool _warned = false;
};

}  // namespace engine
