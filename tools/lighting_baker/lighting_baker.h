#pragma once
// Bakes the lighting scenarios of a loaded scene: for each chapter's set-up, the lightmaps of its
// lightmapped renderers, a value per light probe, its light and object entries and its materials,
// written as a scenario folder (mapconfig.txt, PNG lightmaps, material files).
//
// The lamps light the maps without occlusion: a lightmap holds the scene's ambient light and the
// soft indirect share of each lamp (the renderer adds the lamps' direct light itself); directional
// lights stay out, as an unoccluded moon would light every room. Which lights and objects are on,
// and in what colours, is the recipe's (data/lighting/bake.json).
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/json.h"
#include "engine/core/result.h"
#include "world/lighting/vexa_models.h"

namespace lighting_baker {

struct LightRule {
    std::string match;  // part of a unique id; empty matches every one
    std::optional<bool> enabled;
    std::optional<glm::vec4> color;
    std::optional<float> intensity;
    std::optional<float> range;
};

struct ObjectRule {
    std::string match;
    bool enabled = true;
};

struct ScenarioRecipe {
    std::string setup;  // the chapter's LightingSetupData
    std::vector<LightRule> lights;
    std::vector<ObjectRule> objects;
    engine::Json materials = engine::Json::object();  // name -> material file
};

struct Recipes {
    std::string scene;
    int lightmapSize = 512;
    float indirect = 0.4f;       // share of a lamp's light that comes back from the room
    float indirectRange = 1.3f;  // how much further than its direct light it reaches
    float wrap = 0.35f;          // indirect light also reaches surfaces turned a little away
    std::vector<ScenarioRecipe> scenarios;

    static engine::Result<Recipes> Read(const std::filesystem::path& file);
};

// The scene is the current engine's, loaded; its probe set is read as it stands.
class LightingBaker {
  public:
    explicit LightingBaker(const Recipes& recipes) : recipes_(recipes) {}

    // Bakes one scenario into `folder` (created; files of the same names are replaced).
    engine::Status Bake(const ScenarioRecipe& recipe, const std::filesystem::path& folder) const;
    // Every scenario, each into `root`/<vexaName>.
    engine::Status BakeAll(const std::filesystem::path& root) const;

  private:
    const Recipes& recipes_;
};

}  // namespace lighting_baker
