#pragma once
// Switches the scene object named in `enableDisableObjectEvent` ("Object") on or off ("Enable").
namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class EventReceiver_EnableDisableObject {
  public:
    // Start-up hook, after the first scene has loaded.
    static void Initialize();
    static void EnableDisableObjectEventReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
};
