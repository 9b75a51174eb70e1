/*
 * Forwards handle calls to the instance that the current engine holds under the handle's id. The
 * lookup is repeated on each call and no pointer is kept, so a handle may outlive its instance:
 * setters then do nothing and getters return an empty or zero value. A new volume, position or
 * parameter reaches running voices at the engine's next Update.
 */
#include "engine/audio/audio_event_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"

namespace engine {

bool AudioEventInstance::isValid() const {
    auto* e = AudioEngine::Current();
    return e && e->Find(id_);
}

std::string AudioEventInstance::path() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->desc->path : std::string();
}

void AudioEventInstance::Start() {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) e->StartInstance(*i, AudioRecord::Kind::Start);
}

// Recorded as an ordinary start; only the flag that turns looping off differs.
void AudioEventInstance::StartOnce() {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) e->StartInstance(*i, AudioRecord::Kind::Start, true);
}

void AudioEventInstance::Stop(AudioStopMode mode) {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) e->Stop(*i, mode);
}

// Only marks the instance, and repeated calls are ignored. Update erases it once it is stopped,
// which includes one that was not started.
void AudioEventInstance::Release() {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i || i->released) return;
    i->released = true;
    e->RecordOf(*i, AudioRecord::Kind::Release);
}

bool AudioEventInstance::HasParameter(const std::string& name) const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i && i->desc->FindParameter(name) >= 0;
}

bool AudioEventInstance::SetParameterByName(const std::string& name, float value) {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i) return false;
    int p = i->desc->FindParameter(name);
    if (p < 0) return false;
    auto& d = i->desc->parameters[static_cast<size_t>(p)];
    // In a range of 0 to 1, 1.7 becomes 1, and NaN or infinity becomes the default. The inner max
    // keeps the bounds in order, since std::clamp is undefined when the upper one is below the
    // lower.
    float v =
        std::isfinite(value) ? std::clamp(value, d.minimum, std::max(d.minimum, d.maximum)) : d.defaultValue;
    float& slot = i->parameters[static_cast<size_t>(p)];
    // Setting the same value again adds no record but still returns true.
    if (slot != v) {
        slot = v;
        e->RecordOf(*i, AudioRecord::Kind::SetParameter, name, v);
    }
    return true;
}

// On failure the output value is left untouched.
bool AudioEventInstance::GetParameterByName(const std::string& name, float& value) const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i) return false;
    int p = i->desc->FindParameter(name);
    if (p < 0) return false;
    value = i->parameters[static_cast<size_t>(p)];
    return true;
}

void AudioEventInstance::SetVolume(float volume) {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    if (!i) return;
    // Negative, NaN and infinite volumes become 0; there is no upper limit.
    float v = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    if (i->volume == v) return;
    i->volume = v;
    e->RecordOf(*i, AudioRecord::Kind::SetVolume, {}, v);
}

float AudioEventInstance::volume() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->volume : 0.0f;
}

void AudioEventInstance::Set3DPosition(const glm::vec3& position) {
    auto* e = AudioEngine::Current();
    if (auto* i = e ? e->Find(id_) : nullptr) i->position = position;
}

glm::vec3 AudioEventInstance::position() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->position : glm::vec3(0.0f);
}

AudioPlaybackState AudioEventInstance::playbackState() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->state : AudioPlaybackState::Stopped;
}

float AudioEventInstance::audibility() const {
    auto* e = AudioEngine::Current();
    auto* i = e ? e->Find(id_) : nullptr;
    return i ? i->audibility : 0.0f;
}

}  // namespace engine
