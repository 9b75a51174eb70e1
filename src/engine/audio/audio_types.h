#pragma once
// Small value types shared by the audio engine, its back ends and its users.
#include <cstdint>
#include <map>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

enum class AudioPlaybackState { Stopped, Playing, Stopping };
enum class AudioStopMode { AllowFadeOut, Immediate };

// How a 3D event's gain falls with distance between its minimum and maximum distance.
enum class AudioRolloff {
    Inverse,       // min / distance, held beyond the maximum distance
    Linear,        // 1 at the minimum distance, 0 at the maximum
    LinearSquare,  // the linear curve squared
    Off,           // no attenuation
};

// What the null back end keeps of each thing the game asked the audio engine to do.
struct AudioRecord {
    enum class Kind { OneShot, Start, Stop, StopFadeOut, Release, SetParameter, SetVolume, SetVca };
    Kind kind = Kind::Start;
    double time = 0.0;  // audio clock (real seconds since the engine started)
    std::string path;   // event or VCA path
    uint64_t instance = 0;
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    std::string parameter;
    float value = 0.0f;
    std::map<std::string, float> parameters;  // at start
};

const char* AudioRecordKindName(AudioRecord::Kind kind);

// Listener pose in engine coordinates (left-handed, +Z forward, +Y up).
struct AudioListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
