/*
 * Plays voices on OpenAL sources that pass from one voice to the next. LoadSound fills a buffer
 * and returns its index, PlayVoice attaches that buffer to a source and maps a new voice id to it,
 * and UpdateVoice adjusts the source while it plays. The source returns to the free list through
 * StopVoice, or through Update once its sound has ended, so Update has to run regularly or the
 * pool runs dry. The OpenAL calls act on the current context, which Create sets.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
// OpenAL is right-handed (-Z forward); the engine is left-handed (+Z forward): flip Z.
void ToAL(const glm::vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

Result<std::unique_ptr<OpenALAudioBackend>> OpenALAudioBackend::Create(const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) return Error{"cannot open the sound device"};
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context may exist even though making it current failed, and it has to go before its
        // device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Error{"cannot create an OpenAL context"};
    }
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->device_ = device;
    b->context_ = context;
    alDistanceModel(AL_NONE);
    // Reading the error clears it, so nothing from setup is left for a later check to find.
    alGetError();
    return b;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    if (!context_) return;
    alcMakeContextCurrent(context_);
    for (auto& [voice, source] : voices_) {
        alSourceStop(source);
        // Sources still in use join the free ones so that one loop deletes them all. Sources go
        // before buffers, because OpenAL refuses to delete a buffer that is attached to a source.
        freeSources_.push_back(source);
    }
    for (unsigned s : freeSources_)
        alDeleteSources(1, &s);
    for (auto& s : sounds_)
        if (s.buffer) alDeleteBuffers(1, &s.buffer);
    // The context is released before it is destroyed, and the device is closed last because it
    // cannot close while it still has contexts.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

Result<int> OpenALAudioBackend::LoadSound(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return Error{file.string() + ": " + sf_strerror(nullptr)};
    if (info.channels < 1 || info.channels > 2) {
        sf_close(f);
        return Error{file.string() + ": only mono and stereo sounds are supported"};
    }
    std::vector<short> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // The decoder may deliver fewer frames than the header states, so both the data and the length
    // below follow the count actually read.
    sf_count_t got = sf_readf_short(f, pcm.data(), info.frames);
    sf_close(f);
    pcm.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    ALuint buffer = 0;
    // OpenAL holds an error until it is read; clearing it here makes the check below speak for
    // this buffer alone.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(short)), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return Error{file.string() + ": OpenAL refused the sound data"};
    }
    sounds_.push_back({buffer, static_cast<float>(got) / static_cast<float>(info.samplerate)});
    return static_cast<int>(sounds_.size() - 1);
}

float OpenALAudioBackend::SoundLength(int sound) const {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return 0.0f;
    return sounds_[static_cast<size_t>(sound)].length;
}

void OpenALAudioBackend::Apply(unsigned source, const AudioVoiceParams& p, bool first) {
    alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
    // OpenAL accepts only a positive pitch, so zero and negative values are raised to 0.05.
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.05f, 4.0f));
    // Both flags are fixed when a voice starts; UpdateVoice does not change them. They must be
    // written even when false, because a reused source still carries those of its previous voice.
    if (first) {
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    }
    // For a source relative to the listener, the origin is the listener's own place, so a voice
    // that is not spatial is not panned.
    float pos[3] = {0.0f, 0.0f, 0.0f};
    if (p.spatial) ToAL(p.position, pos);
    alSourcefv(source, AL_POSITION, pos);
}

AudioVoiceId OpenALAudioBackend::PlayVoice(int sound, const AudioVoiceParams& params) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return 0;
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else if (sourceCount_ < kMaxSources) {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
        // Counts the sources created, whether free or in use, and never goes down, so it caps the
        // pool at kMaxSources.
        if (source) ++sourceCount_;
    }
    if (!source) {
        if (!warnedSources_) Log::Warning("audio: out of OpenAL sources; further voices are silent");
        warnedSources_ = true;
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sounds_[static_cast<size_t>(sound)].buffer));
    Apply(source, params, true);
    alSourcePlay(source);
    AudioVoiceId id = nextVoice_++;
    voices_[id] = source;
    return id;
}

void OpenALAudioBackend::UpdateVoice(AudioVoiceId voice, const AudioVoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Apply(it->second, params, false);
}

void OpenALAudioBackend::StopVoice(AudioVoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The stop comes first because OpenAL rejects a change of buffer on a playing source.
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    freeSources_.push_back(it->second);
    voices_.erase(it);
}

bool OpenALAudioBackend::VoicePlaying(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A voice whose sound has ended reads as not playing at once, even before Update takes its
    // source back.
    return state == AL_PLAYING || state == AL_INITIAL;
}

unsigned OpenALAudioBackend::SourceOf(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0u : it->second;
}

void OpenALAudioBackend::SetListener(const AudioListenerPose& pose) {
    float p[3];
    ToAL(pose.position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL takes the orientation as six floats, forward and then up. The default forward (0, 0,
    // 1) arrives as (0, 0, -1).
    float o[6];
    ToAL(pose.forward, o);
    ToAL(pose.up, o + 3);
    alListenerfv(AL_ORIENTATION, o);
}

void OpenALAudioBackend::Update(float) {
    // Voices that ended give their sources back.
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alSourcei(it->second, AL_BUFFER, 0);
            freeSources_.push_back(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
