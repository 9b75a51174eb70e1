#pragma once
// The event-based audio engine: banks of events from data/audio/banks, instances with
// parameters, fades, 3D attenuation, buses and VCAs, over a sound back end (OpenAL, or the null
// back end in headless runs). Updated once a frame after LateUpdate, in real time, so that
// sound goes on while the game is paused.
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_banks.h"
#include "engine/audio/audio_event_description.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/json.h"
#include "engine/core/subsystem.h"

namespace engine {

struct EngineConfig;
class NullAudioBackend;

class AudioEngine final : public Subsystem {
  public:
    AudioEngine(std::unique_ptr<AudioBackend> backend, std::filesystem::path dataDir, uint32_t seed = 0);
    ~AudioEngine() override;

    // Headless runs get the null back end; windowed runs OpenAL, or the null back end with one
    // log line when there is no sound device. Loads every bank of the data directory.
    static std::unique_ptr<AudioEngine> Create(const EngineConfig& config);
    // The engine that handles talk to (the newest one alive).
    static AudioEngine* Current();

    const char* name() const override { return "audio"; }
    void LateFrame() override;

    // Reads every *.json of <data>/audio/banks. Errors name the file and the path inside it;
    // the events that did load stay usable.
    Status LoadBanks();
    Status LoadBank(const Json& bank, const std::string& origin);

    bool HasEvent(const std::string& path) const;
    const AudioEventDescription* FindEvent(const std::string& path) const;
    std::vector<std::string> EventPaths() const;

    // An unknown path gives an invalid instance and logs once.
    AudioEventInstance CreateInstance(const std::string& path);
    void PlayOneShot(const std::string& path, const glm::vec3& position);

    bool HasVca(const std::string& path) const;
    bool SetVcaVolume(const std::string& path, float volume);
    float vcaVolume(const std::string& path) const;
    bool SetBusVolume(const std::string& path, float volume);
    float busVolume(const std::string& path) const;

    // Used when no AudioListener component is active.
    void SetListenerPose(const AudioListenerPose& pose) { manualListener_ = pose; }
    const AudioListenerPose& listenerPose() const { return listener_; }

    // Advances fades, applies gains and positions, frees released instances that stopped.
    void Update(float dt);

    AudioBackend& backend() { return *backend_; }
    // The null back end when that is the one in use, else null.
    NullAudioBackend* nullBackend();
    size_t liveInstanceCount() const { return instances_.size(); }

  private:
    friend class AudioEventInstance;
    struct Voice {
        AudioVoiceId id = 0;
        int layer = 0;
        bool virtualLoop = false;  // a loop whose sound is missing: silent, never ends
    };
    struct Instance {
        uint64_t id = 0;
        AudioEventDescription* desc = nullptr;
        AudioPlaybackState state = AudioPlaybackState::Stopped;
        bool released = false;
        float volume = 1.0f;
        glm::vec3 position{0.0f};
        std::vector<float> parameters;
        float randomVolume = 1.0f;
        float randomPitch = 1.0f;
        float fade = 1.0f;
        float fadeRate = 0.0f;  // per second; negative while fading out
        std::vector<Voice> voices;
        float audibility = 0.0f;
        bool once = false;  // one pass of its sounds, even when the event loops
    };

    Instance* Find(uint64_t id);
    const Instance* Find(uint64_t id) const;
    void StartInstance(Instance& inst, AudioRecord::Kind kind, bool once = false);
    void StopVoices(Instance& inst);
    void ApplyVoices(Instance& inst, bool first);
    float Attenuation(const Instance& inst) const;
    void RecordOf(const Instance& inst, AudioRecord::Kind kind, const std::string& parameter = {},
                  float value = 0.0f);
    void Stop(Instance& inst, AudioStopMode mode);

    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    AudioBanks banks_;
    std::mt19937 random_;
    std::map<uint64_t, std::unique_ptr<Instance>> instances_;
    std::set<std::string> warned_;
    AudioListenerPose listener_;
    AudioListenerPose manualListener_;
    AudioEngine* previous_ = nullptr;
};

}  // namespace engine
