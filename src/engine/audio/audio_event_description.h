#pragma once
// An event of an audio bank: what plays for one event path, and how parameters shape it.
#include <string>
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/math/animation_curve.h"

namespace engine {

class Archive;

struct AudioParameterDescription {
    std::string name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;

    void Serialize(Archive& a);
};

// A parameter shaping a layer's (or the whole event's) gain or pitch through a curve of the
// parameter's value. Several modulations of the same target multiply.
struct AudioModulation {
    std::string parameter;
    std::string target = "gain";  // "gain" or "pitch"
    AnimationCurve curve;

    void Serialize(Archive& a);

    // Resolved when the bank loads.
    int parameterIndex = -1;
    bool pitch = false;
};

struct AudioLayerDescription {
    std::string name;
    // One of these is chosen at random each time the event starts.
    std::vector<std::string> sounds;
    float gain = 1.0f;
    float pitch = 1.0f;
    std::vector<AudioModulation> modulations;

    void Serialize(Archive& a);

    std::vector<int> soundIds;  // back-end sounds, -1 where a file failed to load
    int lastChoice = -1;
};

struct AudioEventDescription {
    // A single-layer event may list its sounds here instead of in "layers".
    std::vector<std::string> sounds;
    std::vector<AudioLayerDescription> layers;
    float volume = 1.0f;
    float pitch = 1.0f;
    float volumeRandom = 0.0f;  // each start scales the volume by 1 - [0, volumeRandom]
    float pitchRandom = 0.0f;   // each start scales the pitch by 1 +- pitchRandom
    bool loop = false;
    bool is3D = false;
    float minDistance = 1.0f;
    float maxDistance = 20.0f;
    std::string rolloff = "inverse";
    float fadeIn = 0.0f;
    float fadeOut = 0.25f;  // seconds, for stops that allow fading out
    std::string bus = "bus:/";
    std::vector<std::string> vcas;
    std::vector<AudioParameterDescription> parameters;
    std::vector<AudioModulation> modulations;

    void Serialize(Archive& a);

    // Resolved when the bank loads.
    std::string path;
    std::string origin;  // bank file
    AudioRolloff rolloffMode = AudioRolloff::Inverse;
    int busIndex = 0;
    std::vector<int> vcaIndices;

    int FindParameter(const std::string& name) const;
};

}  // namespace engine
