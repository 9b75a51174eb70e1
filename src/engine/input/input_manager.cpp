/*
 * Makes its own InputState the current one, then on each poll clears the old edges, lets the
 * sources write in the order they were added, and derives touches last, once all events are in.
 */
#include "engine/input/input_manager.h"

#include "engine/core/time.h"

namespace engine {

InputManager::InputManager() {
    InputState::SetCurrent(&state_);
}

InputManager::~InputManager() {
    // A manager created later may have replaced this state as the current one, and must then stay
    // in place.
    if (&InputState::Current() == &state_) InputState::SetCurrent(nullptr);
}

void InputManager::PollInput() {
    float dt = Time::unscaledDeltaTime();
    state_.BeginFrame(dt);
    for (auto& s : sources_)
        s->Poll(state_, dt);
    state_.FinishFrame();
}

InputSource* InputManager::AddSource(std::unique_ptr<InputSource> source) {
    sources_.push_back(std::move(source));
    return sources_.back().get();
}

}  // namespace engine
