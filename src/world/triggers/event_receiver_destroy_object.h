#pragma once
// Destroys the scene object a designer names in `destroyObjectEvent` ("Object").
namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class EventReceiver_DestroyObject {
  public:
    // Start-up hook, after the first scene has loaded.
    static void Initialize();
    static void DestroyObjectEventReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
};
