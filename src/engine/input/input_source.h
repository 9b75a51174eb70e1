#pragma once
// Where input comes from: live window events or a script. Each frame the input service asks
// every source to write what happened into the frame's state.
#include "engine/input/input_state.h"

namespace engine {

class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual const char* name() const = 0;
    // `deltaTime` is the frame's real (unscaled) time step.
    virtual void Poll(InputState& state, float deltaTime) = 0;
};

}  // namespace engine
