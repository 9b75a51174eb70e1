#pragma once
// A debug component for walking a level before the front end exists: wakes the player once the
// level scene is there (so it does not fall before the floor exists), puts the game in free roam,
// lets F12 free the cursor, and writes where the player stands when the game ends.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

class Debug_PlayerRoam : public engine::Behaviour {
    ENGINE_TYPE(Debug_PlayerRoam, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> _player;
    std::string _levelScene = "FarmHouse";
    // Lowest first: a position is on the highest floor whose height is at or below it.
    std::vector<float> _floorHeights{-4.2f, -1.0f, 2.2f, 5.4f};

    static int FloorIndex(const std::vector<float>& floorHeights, float y);
    // "player at (x, y, z), floor N", or a line saying there is no player.
    std::string Report() const;

    void Start() override;
    void OnApplicationQuit() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool LevelReady() const;
    engine::Routine WakeWhenLoaded();
};
