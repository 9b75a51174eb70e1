/*
 * Maps a volume category to its mixer path and passes a cleaned-up volume to the audio engine, if
 * there is one.
 */
#include "systems/audio/volume.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"

std::string Volume::CategoryToVCAPath(VolumeCategory category) {
    switch (category) {
        case VolumeCategory::SFX:
            return "vca:/SFX";
        case VolumeCategory::Music:
            return "vca:/Music";
    }
    return {};
}

void Volume::SetVolume(VolumeCategory category, float volume) {
    auto* audio = engine::AudioEngine::Current();
    std::string path = CategoryToVCAPath(category);
    if (!audio || path.empty()) return;
    // Clamping would let NaN through, so non-finite values become 0; 1.5 becomes 1.
    audio->SetVcaVolume(path, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}
