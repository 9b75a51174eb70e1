#pragma once
// Base of the components game code reads its input from: named axes and buttons that an input
// controller fills each frame. While disabled every axis reads zero and every button released.
#include "common/input/input_device_index_pair.h"
#include "engine/core/behaviour.h"

namespace Orvak::Common::Input {

class InputSystem : public engine::Behaviour {
    ENGINE_TYPE(InputSystem, engine::Behaviour)
  public:
    InputDeviceIndexPair deviceIndexPair;
    bool disabled = false;

    // Concrete systems (re)create their axes and buttons here.
    virtual void ClearInput() {}

    // Axes and buttons exist before any other behaviour's Start can read them.
    void Awake() override { ClearInput(); }
    void Serialize(engine::Archive& a) override;
};

}  // namespace Orvak::Common::Input
