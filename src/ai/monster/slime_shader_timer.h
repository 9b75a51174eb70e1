#pragma once
// Feeds the slime materials a slow clock ("_SlimeTimer"): one unit per 20 s of scaled time,
// wrapping to 0 past 500.
#include "engine/core/behaviour.h"

class SlimeShaderTimer : public engine::Behaviour {
    ENGINE_TYPE(SlimeShaderTimer, engine::Behaviour)
  public:
    static constexpr const char* kTimer = "_SlimeTimer";
    static constexpr float kSecondsPerUnit = 20.0f;
    static constexpr float kWrap = 500.0f;

    float value() const { return _slimeShaderTimer; }
    void Step(float dt);

    void Update() override;

  private:
    float _slimeShaderTimer = 0.0f;
};
