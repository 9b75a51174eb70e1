#pragma once
// A debug component for walking a level before the front end exists: once the level scene is
// there (its `Level` has set the run up: codes, layout, contents, mesh) it wakes the player (so it
// does not fall before the floor exists), puts the game in free roam, lets F12 free the cursor,
// and writes where the player stands (position, floor and room) when the game ends. A level scene
// without a `Level` gets its navigation mesh built here.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

class Debug_PlayerRoam : public engine::Behaviour {
    ENGINE_TYPE(Debug_PlayerRoam, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> _player;
    std::string _levelScene = "FarmHouse";

    // "player at (x, y, z), floor N, room R", or a line saying there is no player.
    std::string Report() const;
    // "multitool [SlimeVac, empty, locked], selected 0, view pitch P".
    std::string SlotReport() const;

    void Start() override;
    void OnApplicationQuit() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool LevelReady() const;
    engine::Routine WakeWhenLoaded();
};
