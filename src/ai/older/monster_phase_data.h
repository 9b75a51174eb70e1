#pragma once
// The older monster's tuning for one phase (data/assets/older_ai/). Missing fields keep these
// defaults; a negative duration is read as 0, logged with the asset and the field.
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "systems/difficulty/difficulty_mode_data.h"

class MonsterPhaseData : public engine::Asset {
    ENGINE_TYPE(MonsterPhaseData, engine::Asset)
  public:
    engine::Ref<engine::Template> transformationPrefab;
    DifficultyModeData::Phases monsterPhase = DifficultyModeData::Phases::Base;  // not read
    float patrolDuration = 30.0f;
    float patrolMoveSpeed = 1.5f;
    float patrolChangeRoomProbability = 0.5f;  // not read
    float pursuitTimeout = 3.0f;
    float pursuitMoveSpeed = 3.5f;
    float scanningDuration = 8.0f;
    float scanningMoveSpeed = 1.5f;            // not read
    float scanningContinueProbability = 0.5f;  // not read
    float wanderingDuration = 20.0f;
    float wanderingMoveSpeed = 1.5f;     // not read
    float investigatingDuration = 5.0f;  // not read
    float investigationMoveSpeed = 2.0f;
    float investigatingContinueProbability = 0.5f;
    float spawnDuration = 1.5f;
    float escapeDuration = 2.0f;
    float cupcakeDetectionRadius = 6.0f;
    float cupcakeInhaleDistance = 1.5f;
    float eatingDuration = 4.0f;
    float catchingDuration = 3.0f;
    float catchingRange = 2.0f;

    void Serialize(engine::Archive& a) override;
    void OnLoaded() override;
};
