#pragma once
// What the audio engine needs of a sound output: decoded sounds, voices that play them with a
// gain, a pitch and a position, and a listener. Events, parameters, VCAs, buses, fades and
// distance attenuation are the engine's own, so every back end sounds the same.
#include <cstdint>
#include <filesystem>

#include "engine/audio/audio_types.h"
#include "engine/core/result.h"

namespace engine {

using AudioVoiceId = uint32_t;  // 0: no voice

struct AudioVoiceParams {
    float gain = 1.0f;   // final gain, attenuation included
    float pitch = 1.0f;  // playback rate
    glm::vec3 position{0.0f};
    bool spatial = false;  // false: no panning (2D)
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Loads a sound file (WAV or any format the decoder reads); returns its id.
    virtual Result<int> LoadSound(const std::filesystem::path& file) = 0;
    virtual float SoundLength(int sound) const = 0;  // seconds

    // Starts a voice; 0 when none could be made (the voice is then silent).
    virtual AudioVoiceId PlayVoice(int sound, const AudioVoiceParams& params) = 0;
    virtual void UpdateVoice(AudioVoiceId voice, const AudioVoiceParams& params) = 0;
    virtual void StopVoice(AudioVoiceId voice) = 0;
    virtual bool VoicePlaying(AudioVoiceId voice) const = 0;

    virtual void SetListener(const AudioListenerPose& pose) = 0;
    // Once a frame, after the voices were updated; dt in real seconds.
    virtual void Update(float dt) = 0;

    // Everything the game asked for, for back ends that keep a log.
    virtual void Record(const AudioRecord&) {}
};

}  // namespace engine
