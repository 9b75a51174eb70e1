#pragma once
// A handle to one playing (or ready) instance of an audio event. Copyable; reads as invalid once
// the instance was released and has finished, or when its audio engine is gone.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_types.h"

namespace engine {

class AudioEngine;

class AudioEventInstance {
  public:
    AudioEventInstance() = default;

    bool isValid() const;
    uint64_t id() const { return id_; }
    std::string path() const;

    // Starts (or restarts) the event.
    void Start();
    // Starts it for one pass of its sounds, a looping event too: released, a loop started with
    // Start would play on with nothing left to stop it.
    void StartOnce();
    void Stop(AudioStopMode mode = AudioStopMode::AllowFadeOut);
    // The instance frees itself once it has stopped; the handle then reads as invalid.
    void Release();

    bool HasParameter(const std::string& name) const;
    // False when the event has no parameter of that name. Values are clamped to its range.
    bool SetParameterByName(const std::string& name, float value);
    bool GetParameterByName(const std::string& name, float& value) const;

    void SetVolume(float volume);
    float volume() const;
    void Set3DPosition(const glm::vec3& position);
    glm::vec3 position() const;
    AudioPlaybackState playbackState() const;
    // The gain heard last update: volumes, fades, layers, VCAs, buses and distance together
    // (the loudest layer).
    float audibility() const;

    bool operator==(const AudioEventInstance& o) const { return id_ == o.id_; }
    bool operator<(const AudioEventInstance& o) const { return id_ < o.id_; }

  private:
    friend class AudioEngine;
    explicit AudioEventInstance(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::AudioEventInstance> {
    size_t operator()(const engine::AudioEventInstance& i) const noexcept {
        return std::hash<uint64_t>()(i.id());
    }
};
