/*
 * Maps the keys of a bank's event data to the description structs through the archive, with
 * layers, parameters and modulations nested in the event. The values resolved at load, such as
 * indices and sound ids, are not serialized.
 */
#include "engine/audio/audio_event_description.h"

#include "engine/core/archive.h"

namespace engine {

void AudioParameterDescription::Serialize(Archive& a) {
    a("name", name);
    a("min", minimum);
    a("max", maximum);
    a("default", defaultValue);
}

void AudioModulation::Serialize(Archive& a) {
    a("parameter", parameter);
    a("target", target);
    a("curve", curve);
}

void AudioLayerDescription::Serialize(Archive& a) {
    a("name", name);
    a("sounds", sounds);
    a("gain", gain);
    a("pitch", pitch);
    a("modulations", modulations);
}

void AudioEventDescription::Serialize(Archive& a) {
    a("sounds", sounds);
    a("layers", layers);
    a("volume", volume);
    a("pitch", pitch);
    a("volumeRandom", volumeRandom);
    a("pitchRandom", pitchRandom);
    a("loop", loop);
    a("3d", is3D);
    a("minDistance", minDistance);
    a("maxDistance", maxDistance);
    a("rolloff", rolloff);
    a("fadeIn", fadeIn);
    a("fadeOut", fadeOut);
    a("bus", bus);
    a("vcas", vcas);
    a("parameters", parameters);
    a("modulations", modulations);
}

// Returns the position in the list, which also indexes an instance's parameter values, or -1 if
// the name is unknown. With duplicate names the first one wins.
int AudioEventDescription::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
