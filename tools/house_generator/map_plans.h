#pragma once
// The floor map's plans: one PNG per floor (rooms, walls with their doorways, stairs), drawn
// turned by 180 degrees because the map negates both horizontal axes, and each `Floor`'s
// `mapSprite` pointing at its plan. data/house/map.json gives the world-to-map mapping the
// player's map uses (`positionScale`, `positionOffset`) and the size of the plan on screen, so a
// point of the house lands on the plan where the map puts the player's marker.
#include <filesystem>

#include "plan.h"

namespace house {

struct MapSettings {
    std::string folder;  // inside the data directory, such as "ui/map"
    int pixels = 500;    // the plan images are square
    double size = 1000;  // the plan's side on screen, in interface units
    double positionScale = 1;
    double offsetX = 0, offsetY = 0;

    // Throws PlanError with the path of the fault inside map.json.
    static MapSettings Read(const Json& j);
};

// Writes the plans into `dataDir`/`folder` and sets the floors' `mapSprite` in the house
// document; false (reported) when an image cannot be written.
bool WriteMapPlans(const Plan& plan, const MapSettings& settings, const std::filesystem::path& dataDir,
                   Json& houseDocument);

}  // namespace house
