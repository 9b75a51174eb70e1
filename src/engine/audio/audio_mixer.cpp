/*
 * Works out an event's gain as a product along its bus's parent chain and over its VCAs. Buses and
 * VCAs sit in two vectors of the same record, and a group's index in its vector is the handle that
 * events and parent links hold. Groups are only ever appended, so an index stays valid once
 * declared.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/audio/audio_event_description.h"

namespace engine {

AudioMixer::AudioMixer() {
    // The root has to be the first bus: SetBusParent relies on it having index 0.
    buses_.push_back({"bus:/", 1.0f, -1});
}

int AudioMixer::Find(const std::vector<Group>& groups, const std::string& path) {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].path == path) return static_cast<int>(i);
    return -1;
}

int AudioMixer::Declare(std::vector<Group>& groups, const std::string& path, float volume) {
    int i = Find(groups, path);
    if (i < 0) {
        groups.push_back({path, volume, -1});
        return static_cast<int>(groups.size() - 1);
    }
    // Declaring a group again changes its volume alone; its index and parent link stay.
    groups[static_cast<size_t>(i)].volume = volume;
    return i;
}

void AudioMixer::SetBusParent(int bus, int parent) {
    // Refusing index 0 keeps the root without a parent.
    if (bus <= 0 || bus >= static_cast<int>(buses_.size())) return;
    buses_[static_cast<size_t>(bus)].parent = parent;
}

bool AudioMixer::SetBusVolume(const std::string& path, float volume) {
    int i = FindBus(path);
    if (i < 0) return false;
    buses_[static_cast<size_t>(i)].volume = std::max(0.0f, volume);
    return true;
}

float AudioMixer::busVolume(const std::string& path) const {
    int i = FindBus(path);
    // An unknown path reads as 0, the same as a muted bus; FindBus tells them apart.
    return i < 0 ? 0.0f : buses_[static_cast<size_t>(i)].volume;
}

bool AudioMixer::SetVcaVolume(const std::string& path, float volume) {
    int i = FindVca(path);
    if (i < 0) return false;
    vcas_[static_cast<size_t>(i)].volume = std::max(0.0f, volume);
    return true;
}

float AudioMixer::vcaVolume(const std::string& path) const {
    int i = FindVca(path);
    return i < 0 ? 0.0f : vcas_[static_cast<size_t>(i)].volume;
}

float AudioMixer::BusGain(int bus) const {
    // A bus index of -1 skips the loop and gives 1. A bus at 0.5 under a root at 0.8 gives 0.4.
    float g = 1.0f;
    // The guard stops a parent cycle that bad data might make.
    for (int b = bus, guard = 0; b >= 0 && guard < 64; b = buses_[static_cast<size_t>(b)].parent, ++guard)
        g *= buses_[static_cast<size_t>(b)].volume;
    return g;
}

float AudioMixer::Gain(const AudioEventDescription& event) const {
    float g = BusGain(event.busIndex);
    for (int v : event.vcaIndices)
        g *= vcas_[static_cast<size_t>(v)].volume;
    return g;
}

}  // namespace engine
