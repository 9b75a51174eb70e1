/*
 * Forwards each static clock call to the TimeState of the current engine and caches nothing. Reads
 * narrow the stored doubles to float where the return type asks for it, and the two setters clamp
 * their input before it reaches the state.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

TimeState& Time::state() {
    return Engine::Current().time();
}
float Time::time() {
    return static_cast<float>(state().time);
}
double Time::timeAsDouble() {
    return state().time;
}
float Time::deltaTime() {
    // With the default settings this gives 0.02 during a fixed step, whatever the frame took.
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().realtimeSinceStartup);
}
double Time::realtimeAsDouble() {
    return state().realtimeSinceStartup;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    // A scale of -1 is stored as 0.
    state().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float dt) {
    state().fixedDeltaTime = std::max(0.0001f, dt);
}
float Time::fixedTime() {
    return static_cast<float>(state().fixedTime);
}
int64_t Time::frameCount() {
    return state().frameCount;
}

}  // namespace engine
