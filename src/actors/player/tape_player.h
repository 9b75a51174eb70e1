#pragma once
// The one story-clue tape that plays at a time. Cancelling plays the cancel sound once; a tape
// that ended by itself (or none at all) cancels silently.
#include "engine/audio/audio_event_instance.h"

class StoryClueDataObject;

class TapePlayer {
  public:
    static void PlayTape(StoryClueDataObject* data);
    static void CancelTape();
    static bool tapeSoundActive();
    static engine::AudioEventInstance tapeSoundInstance();
    static void Reset();
};
