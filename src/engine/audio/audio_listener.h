#pragma once
// Where the player hears from: put it on the camera object. The most recently enabled active
// listener is the one in use.
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class AudioListener final : public Behaviour {
    ENGINE_TYPE(AudioListener, Behaviour)
  public:
    ~AudioListener() override;
    static AudioListener* active();
    AudioListenerPose pose() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    static std::vector<Ref<AudioListener>>& Enabled();
};

}  // namespace engine
