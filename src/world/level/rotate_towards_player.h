#pragma once
// Turns its object once to face the player when it first runs (world up kept up).
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class RotateTowardsPlayer : public engine::Behaviour {
    ENGINE_TYPE(RotateTowardsPlayer, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> target;

    void Start() override;
};
