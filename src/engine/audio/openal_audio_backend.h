#pragma once
// Sound output through OpenAL Soft: sounds decoded to 16-bit PCM buffers with libsndfile, one
// source per voice from a reused pool. OpenAL's own distance model is off: the engine computes
// attenuation, OpenAL only pans.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
  public:
    // Opens the default device (or the one named); fails when there is none.
    static Result<std::unique_ptr<OpenALAudioBackend>> Create(const char* deviceName = nullptr);
    ~OpenALAudioBackend() override;

    const char* name() const override { return "openal"; }
    Result<int> LoadSound(const std::filesystem::path& file) override;
    float SoundLength(int sound) const override;
    AudioVoiceId PlayVoice(int sound, const AudioVoiceParams& params) override;
    void UpdateVoice(AudioVoiceId voice, const AudioVoiceParams& params) override;
    void StopVoice(AudioVoiceId voice) override;
    bool VoicePlaying(AudioVoiceId voice) const override;
    void SetListener(const AudioListenerPose& pose) override;
    void Update(float dt) override;

    // For tests: the OpenAL source behind a voice (0 when none).
    unsigned SourceOf(AudioVoiceId voice) const;
    static constexpr size_t kMaxSources = 128;

  private:
    OpenALAudioBackend() = default;
    void Apply(unsigned source, const AudioVoiceParams& params, bool first);

    struct Sound {
        unsigned buffer = 0;
        float length = 0.0f;
    };
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    std::vector<Sound> sounds_;
    std::vector<unsigned> freeSources_;
    size_t sourceCount_ = 0;
    std::map<AudioVoiceId, unsigned> voices_;
    AudioVoiceId nextVoice_ = 1;
    bool warnedSources_ = false;
};

}  // namespace engine
