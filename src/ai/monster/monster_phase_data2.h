#pragma once
// The tuning of one monster phase: speeds, time ranges and how keen its senses are.
#include <glm/vec2.hpp>

#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "systems/difficulty/difficulty_mode_data.h"

class MonsterPhaseData2 : public engine::Asset {
    ENGINE_TYPE(MonsterPhaseData2, engine::Asset)
  public:
    DifficultyModeData::Phases phase = DifficultyModeData::Phases::Base;
    float walkSpeed = 1.5f;                   // m/s
    float runSpeed = 3.0f;                    // m/s
    glm::vec2 hideTimeRange{30.0f, 60.0f};    // seconds, x minimum, y maximum
    glm::vec2 patrolTimeRange{30.0f, 60.0f};  // seconds
    float awarenessMultiplier = 1.0f;
    float extraVisionTime = 1.0f;  // seconds
    // A larger value hears less.
    float listeningMultiplier = 1.0f;

    void Serialize(engine::Archive& a) override;
};

class MonsterPhaseEvent : public Orvak::Common::Utility::SecureEvent<MonsterPhaseData2*> {};
