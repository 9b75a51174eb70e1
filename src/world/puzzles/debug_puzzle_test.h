#pragma once
// The debug start of the puzzle test scene: it brings in the game scene (player, HUD, popups)
// when the scene is played on its own, makes the door codes the scene's locks wait for, puts the
// player at the scene's start and hands over to the game scene's debug roam, which wakes the
// player into free roam.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

class Debug_PuzzleTest : public engine::Behaviour {
    ENGINE_TYPE(Debug_PuzzleTest, engine::Behaviour)
  public:
    glm::vec3 _startPosition{0.0f};
    float _startYaw = 0.0f;

    void Awake() override;
    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine BeginWhenLoaded();
};
