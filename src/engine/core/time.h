#pragma once
// Scaled and real time of the running engine.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;       // scaled seconds since start
    float deltaTime = 0.0f;  // scaled; inside FixedUpdate it is fixedDeltaTime
    double unscaledTime = 0.0;
    float unscaledDeltaTime = 0.0f;
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Static view of the current engine's clock, as game code reads it.
class Time {
  public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float dt);
    static float fixedTime();
    static int64_t frameCount();
    static TimeState& state();
};

}  // namespace engine
