#pragma once
// The volumes of the two mixing groups the settings control.
#include <string>

class Volume {
  public:
    enum class VolumeCategory { SFX = 0, Music = 1 };

    // "vca:/SFX", "vca:/Music", or the empty string for anything else.
    static std::string CategoryToVCAPath(VolumeCategory category);
    // volume from 0 to 1.
    static void SetVolume(VolumeCategory category, float volume);
};
