#pragma once
// Reads a lighting scenario and applies it to the loaded scenes: installs its lightmaps,
// re-addresses renderers' lightmap slots, switches objects and lights, refreshes materials and
// replaces the baked light-probe data. A file that cannot be read changes nothing; a bad entry is
// skipped alone. Reports of skipped entries appear only when verbose (always in development runs),
// except the light-probe error; every load ends with one summary line.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "world/lighting/vexa_front_end_base.h"

namespace Vexa {

class Vexa_FrontEnd : public Vexa_FrontEndBase {
    ENGINE_TYPE(Vexa_FrontEnd, Vexa_FrontEndBase)
  public:
    using Model = Vexa_Models::LightingScenarioModel;

    // The last scenario read.
    std::optional<Model> lightingScenariosData;
    bool loadOnAwake = false;

    ~Vexa_FrontEnd() override;

    // False when the file could not be read (nothing was changed).
    bool Load(const std::string& folder);
    bool Load();

    // Each does all its work in its first step, then ends a frame later.
    template <class T>
    engine::Routine ApplySceneInfo(std::optional<std::vector<T>> entries);
    engine::Routine ApplyMaterialsInfo(std::optional<std::vector<std::string>> names);
    engine::Routine LoadLightProbes(std::optional<std::vector<Vexa_Models::SphericalHarmonicsModel>> probes);

    // Entries applied and skipped per array by the last load.
    struct Counts {
        int applied = 0;
        int skipped = 0;
    };
    const std::map<std::string, Counts>& lastCounts() const { return counts_; }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Verbose(const std::string& line, bool error = true) const;
    void InstallLightmaps(const Model& m);
    void LogSummary() const;

    std::map<std::string, Counts> counts_;
    int sceneLoadedListener_ = 0;
};

}  // namespace Vexa
