#pragma once
// What a scripted run logs of the game as it plays: each change of the game state
// ("run: state Gameplay.FreeRoam") and of the monster's brain ("run: monster Charging at 312.4 s", the game
// time; nothing while it stays hidden), so two runs of one seed and script log the same sequence; and each
// minute of play, the resident memory and the sounds alive (the soak's measures).
#include <string>

class ScriptRunWatch {
  public:
    // Once a frame, from the script.
    static void Watch();
    // "Menu.MainMenu", "Loading", "Gameplay.FreeRoam".
    static std::string StateName();
    // Forgets what was logged (a new run in the same process, tests).
    static void Reset();
};
