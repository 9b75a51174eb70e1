#pragma once
// A debug component for walking a level before the front end exists: once the level scene is
// there it does the level's part of a run start (the door codes, one of the house's layouts drawn
// by the run's random numbers with its doors bound to their doorways, the other destroyed), builds
// the navigation mesh and wakes the player (so it does not fall before the floor exists), puts
// the game in free roam, lets F12 free the cursor, and writes where the player stands (position,
// floor and room) when the game ends.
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

    // Keeps one child of the level's "Layouts" object (drawn at random) and destroys the others;
    // the kept layout's doors are bound to the connection whose doorway they stand in. The name of
    // the kept layout, or empty when the level has no layouts.
    static std::string KeepOneLayout();

  private:
    bool LevelReady() const;
    engine::Routine WakeWhenLoaded();
};
