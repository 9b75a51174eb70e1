#pragma once
// Plays the sound a designer names in `FMODSoundEvent` or `FMODSound3DEvent` ("Event"): once, at
// the "Location" object when there is one, else at the world origin.
namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class EventReceiver_FMOD {
  public:
    // Start-up hook, after the first scene has loaded.
    static void Initialize();
    static void FMODEventReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
};
