#pragma once
// Where a lighting scenario lives and how its file is read. A scenario is a folder under
// data/lighting/ holding mapconfig.txt with the textures and materials it names; resources are
// named without their extensions, as the file names them.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/result.h"
#include "world/lighting/vexa_models.h"

namespace Vexa {

class Vexa_FrontEndBase : public engine::Behaviour {
    ENGINE_TYPE(Vexa_FrontEndBase, engine::Behaviour)
  public:
    // The folder of data/ that holds the scenario folders.
    static constexpr const char* kResourceRoot = "lighting";

    std::string m_jsonFileName = "mapconfig.txt";
    std::string m_resourceStorageFolder = "LightMapData_1";
    std::string m_resourceTemporaryFolder;  // not used
    bool m_isVerbose = false;

    const std::string& jsonFileName() const { return m_jsonFileName; }
    const std::string& resourceFolder() const { return m_resourceStorageFolder; }
    void setResourceFolder(std::string folder) { m_resourceStorageFolder = std::move(folder); }
    bool isVerbose() const { return m_isVerbose; }

    // The scenario file of the current folder, parsed; `report` gathers the entries left out.
    engine::Result<Vexa_Models::LightingScenarioModel> LoadJsonFile(
        Vexa_Models::LightingScenarioModel::ParseReport& report) const;
    // "<folder>/<f without its extension>". Only a known extension is taken off, so a name such
    // as "Glass.001" keeps its dot.
    std::string GetJsonResourcePath(const std::string& f) const;
    // The data path of a scenario resource ("lighting/<folder>/<name>").
    static std::string DataPath(const std::string& resourcePath);
    // Names the file gives must stay inside the scenario folder.
    static bool IsPlainName(const std::string& name);
    // Registers the id of every unique-id component loaded, active or not.
    void RegisterAllUIDs() const;
    static std::string GetUniqueID(engine::GameObject* go);

    void Serialize(engine::Archive& a) override;
};

}  // namespace Vexa
