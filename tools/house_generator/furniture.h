#pragma once
// The furniture of the house (data/house/furniture.json): one template of primitives per kind,
// written beside the house's templates, and the pieces placed along each room's walls: the
// rooms' searchables, the hiding spots with their links, a cover at each vent and one
// investigation point per room.
#include <filesystem>

#include "plan.h"

namespace house {

// One kind's template (`path` names it in errors). Throws PlanError.
Json BuildFurnitureTemplate(const Json& kind, const std::string& name, const std::string& path);
// Writes every kind's template into `dir`; false (reported) when a file cannot be written.
bool WriteFurnitureTemplates(const Json& description, const std::filesystem::path& dir);
// Places the pieces in the house model. `templateDir` is where the game finds the templates.
void AddFurniture(const Plan& plan, const Json& description, const std::string& templateDir, Json& doc);
// A tutorial mark floating at `at` (a glowing diamond over a stem) with its marker behaviour.
Json TutorialMarker(const std::string& name, const Vec3& at, const Json& behaviour);

}  // namespace house
