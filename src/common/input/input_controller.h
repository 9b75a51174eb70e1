#pragma once
// Base of the components that fill an input system each frame from what the running platform
// offers. A controller drives input only on its platforms and for its devices.
#include <string>
#include <vector>

#include "common/input/input_device_data.h"
#include "common/input/input_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace Orvak::Common::Input {

class InputController : public engine::Behaviour {
    ENGINE_TYPE(InputController, engine::Behaviour)
  public:
    virtual InputSystem* GetCurrentInputSystem() { return nullptr; }
    // The system is live, has a live device, and both the running platform and that device
    // are supported.
    virtual bool InputActive();
    virtual void UpdateInput() {}

    // The per-frame step.
    void Update() override;
    void Serialize(engine::Archive& a) override;

    const std::vector<std::string>& supportedPlatforms() const { return _supportedPlatforms; }
    const std::vector<engine::Ref<InputDeviceData>>& supportedDevices() const { return _supportedDevices; }

  protected:
    std::vector<std::string> _supportedPlatforms;
    std::vector<engine::Ref<InputDeviceData>> _supportedDevices;
};

}  // namespace Orvak::Common::Input
