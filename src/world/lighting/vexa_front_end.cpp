/*
 * Turns a scenario file into changes on the loaded scenes. Load parses the file first and, only on
 * success, installs the lightmaps, registers the unique ids and starts one coroutine per applied
 * array. These find their targets through the shared id table or the material holder and tally
 * results in counts_. The order matters: ids must be registered before entries are looked up, and
 * the summary reads the tallies last, relying on each coroutine having run to its first wait by
 * then.
 */
#include "world/lighting/vexa_front_end.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/render/light_probes.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "world/lighting/vexa_material.h"
#include "world/lighting/vexa_uid.h"

namespace Vexa {

ENGINE_REGISTER_TYPE(Vexa_FrontEnd);

namespace {
constexpr const char* kProbeError =
    "Error when trying to load lightprobes for scenario - Did you bake lighting before building the game?";
}

// Covers destruction without a prior OnDestroy. OnDestroy zeroes the handle, so the listener is
// not removed twice, and HasCurrent guards against the engine already being gone.
Vexa_FrontEnd::~Vexa_FrontEnd() {
    if (sceneLoadedListener_ && engine::Engine::HasCurrent())
        engine::Engine::Current().scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
}

void Vexa_FrontEnd::Awake() {
    if (engine::Application::isDevelopment()) m_isVerbose = true;
    if (!loadOnAwake) return;
    // The listener tests this reference before use, because the event can arrive after the
    // component is gone. With loadOnAwake the load waits for a scene-loaded event instead of
    // running here.
    engine::Ref<Vexa_FrontEnd> self(this);
    sceneLoadedListener_ = engine::Engine::Current().scenes().AddSceneLoadedListener([self](engine::Scene*) {
        if (self) self->Load();
    });
}

void Vexa_FrontEnd::OnDestroy() {
    if (sceneLoadedListener_)
        engine::Engine::Current().scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

// The folder is stored before reading, so it stays selected for a later Load() even if this one
// fails.
bool Vexa_FrontEnd::Load(const std::string& folder) {
    m_resourceStorageFolder = folder;
    return Load();
}

bool Vexa_FrontEnd::Load() {
    // Cleared before the read, so after a failed load lastCounts() is empty rather than showing
    // the previous result.
    counts_.clear();
    Model::ParseReport report;
    auto model = LoadJsonFile(report);
    if (!model) {
        engine::Log::Error("Vexa_FrontEnd: {}; the scene keeps its lighting", model.error());
        return false;
    }
    for (auto& line : report.lines)
        Verbose(line);
    // Entries dropped by the parser count as skipped too. If it drops 2 of 10 rendererInfos and
    // one more has an unknown id, the summary shows 7 applied, 3 skipped.
    for (auto& [array, n] : report.skipped)
        counts_[array].skipped += n;
    // Replaced only after a successful parse, so a failure keeps the last scenario read.
    lightingScenariosData = std::move(*model);
    const Model& m = *lightingScenariosData;
    InstallLightmaps(m);
    RegisterAllUIDs();
    // The arrays are passed by value, so each coroutine owns its copy and a later Load may replace
    // lightingScenariosData while one is still waiting. flareInfos is not started here; the
    // summary reports its size as not applied.
    StartCoroutine(ApplySceneInfo(m.gameObjectInfos));
    StartCoroutine(ApplySceneInfo(m.terrainInfos));
    StartCoroutine(ApplySceneInfo(m.rendererInfos));
    StartCoroutine(ApplySceneInfo(m.lightInfos));
    StartCoroutine(ApplyMaterialsInfo(m.materials));
    StartCoroutine(LoadLightProbes(m.lightProbes));
    LogSummary();
    return true;
}

// Builds the complete lightmap list before handing it over. A map with an empty, refused or
// unreadable name stays null in its slot instead of being removed, so the indices of the following
// maps do not shift.
void Vexa_FrontEnd::InstallLightmaps(const Model& m) {
    auto texture = [&](const std::string& name) -> engine::Ref<engine::Texture2D> {
        if (name.empty()) return nullptr;
        if (!IsPlainName(name)) {
            engine::Log::Warning(
                "Vexa_FrontEnd: the texture name \"{}\" leaves the scenario folder; it is refused", name);
            return nullptr;
        }
        auto file = engine::Resources::Find(DataPath(GetJsonResourcePath(name)), {".png"});
        auto loaded = file ? engine::Texture2D::Load(*file)
                           : engine::Result<engine::Texture2D*>(engine::Error{file.error()});
        if (!loaded) {
            Verbose("Vexa_FrontEnd: " + loaded.error() + "; the map stays empty");
            return nullptr;
        }
        return *loaded;
    };
    // Mode 0 uses the colour maps alone; any other value also loads direction and shadow maps.
    const bool directional = m.lightmapsMode != 0;
    std::vector<engine::LightmapData> maps(m.lightmaps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
        maps[i].lightmapColor = texture(m.lightmaps[i]);
        if (!directional) continue;
        // The side arrays may be shorter than lightmaps: with 3 colour maps and 2 direction maps,
        // map 2 simply has no direction.
        if (i < m.lightmapsDir.size()) maps[i].lightmapDir = texture(m.lightmapsDir[i]);
        if (i < m.lightmapsShadow.size()) maps[i].shadowMask = texture(m.lightmapsShadow[i]);
    }
    engine::LightmapSettings::setLightmaps(std::move(maps));
    engine::LightmapSettings::setLightmapsMode(directional ? engine::LightmapsMode::CombinedDirectional
                                                           : engine::LightmapsMode::NonDirectional);
}

// Applies one array of entries, looking each up by unique id and then letting the entry change its
// own component through CustomFunction. A failure at any check counts that entry as skipped and
// moves on to the next.
template <class T>
engine::Routine Vexa_FrontEnd::ApplySceneInfo(std::optional<std::vector<T>> entries) {
    const std::string typeName = std::string(T::kTypeName) + "[]";
    // Map references survive insertions for other arrays, but a later Load clears the map, so this
    // one must not be used after a co_await.
    Counts& counts = counts_[T::kArrayName];
    // An absent array is told apart from an empty one, which just runs the loop zero times.
    if (!entries) {
        Verbose("Info array was null for type MeshRenderer");
        co_await engine::WaitNextFrame{};
        co_return;
    }
    auto& guids = Vexa_UID::allGuids();
    for (const T& e : *entries) {
        const std::string& id = e.GetUniqueID();
        auto it = guids.find(id);
        if (it == guids.end()) {
            Verbose("The globla list of unique IDs did not contain: " + id);
            ++counts.skipped;
            continue;
        }
        // The id is known but its holder no longer exists, which must be ruled out before the
        // entry touches the component.
        if (!it->second) {
            Verbose("Error in ApplyRendererModel:" + typeName + "\nthe holder of unique ID " + id +
                    " is gone");
            ++counts.skipped;
            continue;
        }
        if (!e.GetComponentObject()) {
            Verbose(fmt::format("The {} for unique ID: {} was null.", T::kComponentName, id));
            ++counts.skipped;
            continue;
        }
        if (auto applied = e.CustomFunction(); !applied) {
            Verbose("Error while applying custom function for: " + typeName +
                    " - Was an object removed without updating JSON file?\n" + applied.error());
            ++counts.skipped;
            continue;
        }
        ++counts.applied;
    }
    co_await engine::WaitNextFrame{};
}

// The template body lives in this file, so a model type used from elsewhere needs its own
// instantiation here or it fails to link.
template engine::Routine Vexa_FrontEnd::ApplySceneInfo(
    std::optional<std::vector<Vexa_Models::GameObjectModel>>);
template engine::Routine Vexa_FrontEnd::ApplySceneInfo(
    std::optional<std::vector<Vexa_Models::RendererModel>>);
template engine::Routine Vexa_FrontEnd::ApplySceneInfo(std::optional<std::vector<Vexa_Models::TerrainModel>>);
template engine::Routine Vexa_FrontEnd::ApplySceneInfo(std::optional<std::vector<Vexa_Models::LightModel>>);
template engine::Routine Vexa_FrontEnd::ApplySceneInfo(std::optional<std::vector<Vexa_Models::FlareModel>>);

// Refreshes the materials listed by the holder on this same object. Each name is matched to a
// slot, read from the scenario folder and copied over the existing material; without a holder all
// names count as skipped.
engine::Routine Vexa_FrontEnd::ApplyMaterialsInfo(std::optional<std::vector<std::string>> names) {
    if (!names) co_return;
    Counts& counts = counts_["materials"];
    auto* holder = GetComponent<Vexa_Components::Vexa_Material>();
    if (!holder) {
        Verbose("Info array was null for type ChangeLightmapLightParams.MaterialInfo", /*error=*/false);
        counts.skipped += static_cast<int>(names->size());
        co_await engine::WaitNextFrame{};
        co_return;
    }
    for (const std::string& name : *names) {
        if (!IsPlainName(name)) {
            engine::Log::Warning(
                "Vexa_FrontEnd: the material name \"{}\" leaves the scenario folder; it is refused", name);
            ++counts.skipped;
            continue;
        }
        engine::Material* target = nullptr;
        // The first slot with the name wins; a second material of the same name is left alone.
        for (auto& slot : holder->materials)
            if (slot.material && slot.material->name() == name) {
                target = slot.material.get();
                break;
            }
        if (!target) {
            ++counts.skipped;  // not one of ours: skipped without a word
            continue;
        }
        auto file = engine::Resources::Find(DataPath(GetJsonResourcePath(name)), {".json"});
        auto loaded = file ? engine::Material::Read(*file)
                           : engine::Result<std::unique_ptr<engine::Material>>(engine::Error{file.error()});
        if (!loaded) {
            Verbose("Vexa_FrontEnd: the material \"" + name + "\" is skipped: " + loaded.error());
            ++counts.skipped;
            continue;
        }
        // Copying into the existing material keeps its identity, so whatever refers to it shows
        // the new values; the one read from the file is freed at the end of this pass.
        target->CopyPropertiesFromMaterial(**loaded);
        target->setGlobalIlluminationFlags(engine::MaterialGlobalIlluminationFlags::BakedEmissive);
        ++counts.applied;
    }
    co_await engine::WaitNextFrame{};
}

engine::Routine Vexa_FrontEnd::LoadLightProbes(
    std::optional<std::vector<Vexa_Models::SphericalHarmonicsModel>> probes) {
    Counts& counts = counts_["lightProbes"];
    if (!probes) {
        Verbose("Vexa_FrontEnd: the scenario has no light probes; the scene keeps its own");
        co_await engine::WaitNextFrame{};
        co_return;
    }
    // Each probe stores 27 coefficients in a row, nine per colour channel, so channel 1,
    // coefficient 2 is read from index 1 * 9 + 2 = 11.
    std::vector<engine::SphericalHarmonicsL2> values(probes->size());
    for (size_t i = 0; i < values.size(); ++i)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 9; ++k)
                values[i](c, k) = (*probes)[i].coefficients[static_cast<size_t>(c * 9 + k)];
    // The probe set of the scenes loaded now, in their order.
    auto& lightProbes = engine::LightProbes::Get();
    lightProbes.Tetrahedralize();
    // The values are accepted or refused as one set: if 120 are refused, all 120 count as skipped.
    if (auto set = lightProbes.SetBakedProbes(std::move(values)); !set) {
        engine::Log::Error(kProbeError);
        Verbose("Vexa_FrontEnd: " + set.error());
        counts.skipped += static_cast<int>(probes->size());
    } else {
        counts.applied += static_cast<int>(probes->size());
    }
    co_await engine::WaitNextFrame{};
}

// Lines go out at error level unless the caller passes false, and are dropped when not verbose.
void Vexa_FrontEnd::Verbose(const std::string& line, bool error) const {
    if (!m_isVerbose) return;
    if (error)
        engine::Log::Error("{}", line);
    else
        engine::Log::Info("{}", line);
}

// Needs lightingScenariosData to be set, which Load ensures before calling. Each part begins with
// its own separator, giving text such as "3 lightmaps; gameObjectInfos 5 applied, 1 skipped;
// terrainInfos 0 applied, 0 skipped".
void Vexa_FrontEnd::LogSummary() const {
    std::string text;
    for (const char* array :
         {"gameObjectInfos", "terrainInfos", "rendererInfos", "lightInfos", "materials", "lightProbes"}) {
        // Looked up with find because this method is const; an array without a tally prints as
        // zeros.
        auto it = counts_.find(array);
        Counts c = it == counts_.end() ? Counts{} : it->second;
        text += fmt::format("; {} {} applied, {} skipped", array, c.applied, c.skipped);
    }
    const Model& m = *lightingScenariosData;
    size_t flares = m.flareInfos ? m.flareInfos->size() : 0;
    engine::Log::Info(
        "Vexa_FrontEnd: lighting scenario \"{}\" applied: {} lightmaps{}; flareInfos {} not applied",
        m_resourceStorageFolder, m.lightmaps.size(), text, flares);
}

void Vexa_FrontEnd::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("loadOnAwake", loadOnAwake);
}

}  // namespace Vexa
