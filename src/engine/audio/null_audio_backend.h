#pragma once
// The back end of headless runs and CI: plays nothing, keeps time (voices end when their sound
// would have ended) and records what the game asked for, for tests to read.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
  public:
    struct Voice {
        int sound = -1;
        AudioVoiceParams params;
        float position = 0.0f;  // seconds into the sound
    };

    const char* name() const override { return "null"; }
    Result<int> LoadSound(const std::filesystem::path& file) override;
    float SoundLength(int sound) const override;
    AudioVoiceId PlayVoice(int sound, const AudioVoiceParams& params) override;
    void UpdateVoice(AudioVoiceId voice, const AudioVoiceParams& params) override;
    void StopVoice(AudioVoiceId voice) override;
    bool VoicePlaying(AudioVoiceId voice) const override;
    void SetListener(const AudioListenerPose& pose) override { listener_ = pose; }
    void Update(float dt) override;
    void Record(const AudioRecord& record) override;

    // The newest records, oldest first; long runs keep only the last kMaxRecords.
    const std::deque<AudioRecord>& records() const { return records_; }
    std::vector<AudioRecord> RecordsOf(AudioRecord::Kind kind, const std::string& path = {}) const;
    void ClearRecords() { records_.clear(); }
    const std::map<AudioVoiceId, Voice>& voices() const { return voices_; }
    const Voice* FindVoice(AudioVoiceId voice) const;
    const AudioListenerPose& listener() const { return listener_; }
    double clock() const { return clock_; }

    static constexpr size_t kMaxRecords = 4096;

  private:
    struct Sound {
        std::string file;
        float length = 0.0f;
    };
    std::vector<Sound> sounds_;
    std::map<AudioVoiceId, Voice> voices_;
    AudioVoiceId nextVoice_ = 1;
    AudioListenerPose listener_;
    std::deque<AudioRecord> records_;
    double clock_ = 0.0;
};

}  // namespace engine
