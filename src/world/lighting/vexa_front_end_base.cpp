/*
 * Turns the names used by a scenario into resource paths and reads its main file.
 * GetJsonResourcePath strips a known extension and prefixes the current folder, DataPath prefixes
 * the lighting root, and Resources::Find is then given the extensions to accept. LoadJsonFile
 * follows this path for the scenario file, and the derived front end does so for textures and
 * materials. The id helpers work through Vexa_UID components.
 */
#include "world/lighting/vexa_front_end_base.h"

#include <array>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/core/resources.h"
#include "engine/core/type_registry.h"
#include "world/lighting/vexa_uid.h"

namespace Vexa {

ENGINE_REGISTER_TYPE(Vexa_FrontEndBase);

namespace {
constexpr std::array<std::string_view, 4> kKnownExtensions = {".txt", ".json", ".png", ".mat"};
}

engine::Result<Vexa_Models::LightingScenarioModel> Vexa_FrontEndBase::LoadJsonFile(
    Vexa_Models::LightingScenarioModel::ParseReport& report) const {
    // With the default members this gives "lighting/LightMapData_1/mapconfig".
    std::string name = DataPath(GetJsonResourcePath(m_jsonFileName));
    auto file = engine::Resources::Find(name, {".txt", ".json"});
    if (!file) return engine::Error{"the lighting scenario " + name + " cannot be read: " + file.error()};
    auto text = engine::Resources::ReadText(*file);
    if (!text) return engine::Error{text.error()};
    return Vexa_Models::LightingScenarioModel::Parse(*text, *file, report);
}

std::string Vexa_FrontEndBase::GetJsonResourcePath(const std::string& f) const {
    std::string name = f;
    // Only the last extension is considered, and case counts: "Glass.001.json" becomes
    // "Glass.001", while "Wall.PNG" stays whole.
    auto dot = name.rfind('.');
    if (dot != std::string::npos) {
        std::string_view ext(name.data() + dot, name.size() - dot);
        for (auto known : kKnownExtensions)
            if (ext == known) name.erase(dot);
    }
    return m_resourceStorageFolder + "/" + name;
}

std::string Vexa_FrontEndBase::DataPath(const std::string& resourcePath) {
    return std::string(kResourceRoot) + "/" + resourcePath;
}

bool Vexa_FrontEndBase::IsPlainName(const std::string& name) {
    // Refuses empty names, both kinds of slash, drive colons and any "..", even inside a word:
    // "a..b" fails, "Glass.001" passes.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

void Vexa_FrontEndBase::RegisterAllUIDs() const {
    // Inactive objects are included so that a scenario can find and switch on an object that is
    // currently off.
    for (auto* uid : engine::FindObjectsOfType<Vexa_UID>(/*includeInactive=*/true))
        uid->GenerateUniqueID();
}

std::string Vexa_FrontEndBase::GetUniqueID(engine::GameObject* go) {
    auto* uid = go ? go->GetComponent<Vexa_UID>() : nullptr;
    // A null object or one without the component gives an empty string.
    return uid ? uid->GenerateUniqueID() : std::string();
}

void Vexa_FrontEndBase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("m_jsonFileName", m_jsonFileName);
    a("m_resourceStorageFolder", m_resourceStorageFolder);
    a("m_resourceTemporaryFolder", m_resourceTemporaryFolder);
    a("m_isVerbose", m_isVerbose);
}

}  // namespace Vexa
