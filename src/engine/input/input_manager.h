#pragma once
// The input service: owns the frame's input state and its sources, and refreshes the state at
// the start of every frame, before any behaviour runs.
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/input/input_source.h"
#include "engine/input/input_state.h"

namespace engine {

class InputManager : public Subsystem {
  public:
    InputManager();
    ~InputManager() override;

    const char* name() const override { return "Input"; }
    void PollInput() override;

    InputSource* AddSource(std::unique_ptr<InputSource> source);
    template <class T>
    T* GetSource() const {
        for (auto& s : sources_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    InputState& state() { return state_; }

  private:
    InputState state_;
    std::vector<std::unique_ptr<InputSource>> sources_;
};

}  // namespace engine
