/*
 * Simulates playback by arithmetic: LoadSound reduces a file to its length, PlayVoice adds an
 * entry at position 0, and Update moves the positions on. A voice stays in the map just as long as
 * it counts as playing, so VoicePlaying is a plain lookup. Time passes only in Update, and Record
 * stamps its entries with that clock.
 */
#include "engine/audio/null_audio_backend.h"

#include <sndfile.h>

namespace engine {

Result<int> NullAudioBackend::LoadSound(const std::filesystem::path& file) {
    // Only the header: the length is all that keeping time needs.
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return Error{file.string() + ": " + sf_strerror(nullptr)};
    sf_close(f);
    Sound s;
    s.file = file.string();
    // Frames count once for all channels, so 88200 frames at 44100 Hz last 2 seconds, mono or
    // stereo.
    s.length =
        info.samplerate > 0 ? static_cast<float>(info.frames) / static_cast<float>(info.samplerate) : 0.0f;
    sounds_.push_back(std::move(s));
    return static_cast<int>(sounds_.size() - 1);
}

float NullAudioBackend::SoundLength(int sound) const {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return 0.0f;
    return sounds_[static_cast<size_t>(sound)].length;
}

AudioVoiceId NullAudioBackend::PlayVoice(int sound, const AudioVoiceParams& params) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return 0;
    // Ids start at 1 because 0 is the answer for a voice that could not start.
    AudioVoiceId id = nextVoice_++;
    voices_[id] = Voice{sound, params, 0.0f};
    return id;
}

void NullAudioBackend::UpdateVoice(AudioVoiceId voice, const AudioVoiceParams& params) {
    auto it = voices_.find(voice);
    // The position is kept, so a new pitch affects only the time still to come.
    if (it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::StopVoice(AudioVoiceId voice) {
    voices_.erase(voice);
}

bool NullAudioBackend::VoicePlaying(AudioVoiceId voice) const {
    return voices_.count(voice) > 0;
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Update(float dt) {
    clock_ += dt;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        float length = SoundLength(v.sound);
        v.position += dt * v.params.pitch;
        if (v.position >= length) {
            // A loop keeps its overshoot: with a length of 2, position 2.3 becomes 0.3. The inner
            // loop covers a step longer than the sound. A looping sound of length 0 is erased
            // instead, since subtracting 0 would never end.
            if (v.params.loop && length > 0.0f) {
                while (v.position >= length)
                    v.position -= length;
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void NullAudioBackend::Record(const AudioRecord& record) {
    records_.push_back(record);
    // The clock replaces any time the caller filled in.
    records_.back().time = clock_;
    while (records_.size() > kMaxRecords)
        records_.pop_front();
}

std::vector<AudioRecord> NullAudioBackend::RecordsOf(AudioRecord::Kind kind, const std::string& path) const {
    std::vector<AudioRecord> out;
    for (auto& r : records_)
        if (r.kind == kind && (path.empty() || r.path == path)) out.push_back(r);
    return out;
}

}  // namespace engine
