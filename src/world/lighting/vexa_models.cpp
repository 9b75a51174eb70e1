/*
 * Turns the text of a lighting scenario into records and back, and lets a record act on the scene
 * object it names. Parse fails only on problems at the root; a bad array entry goes into the
 * ParseReport while its neighbours survive. Later, an entry's CustomFunction looks its uniqueId up
 * in the Vexa_UID registry at the moment of the call, so the holder must have registered by then,
 * and a missing target comes back as an error Status. Game objects, lights and flares go through a
 * receiver component, while renderers are written directly. ToJson writes the same keys that Parse
 * reads.
 */
#include "world/lighting/vexa_models.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "world/lighting/vexa_game_object.h"
#include "world/lighting/vexa_lens_flare.h"
#include "world/lighting/vexa_light.h"
#include "world/lighting/vexa_uid.h"

namespace Vexa {

ENGINE_REGISTER_TYPE(Vexa_Models);

namespace {

using Model = Vexa_Models::LightingScenarioModel;

// The component of type C on the object of the id's holder.
template <class C>
C* Addressed(const std::string& id) {
    // An unregistered id and an object without a C both give null, so a caller that must tell them
    // apart has to look the holder up again.
    Vexa_UID* holder = Vexa_UID::Find(id);
    return holder ? holder->gameObject()->GetComponent<C>() : nullptr;
}

// Hands the entry to its receiver on the addressed object.
template <class Receiver, class Entry>
engine::Status ApplyThrough(const Entry& entry, const char* receiverName) {
    auto* receiver = Addressed<Receiver>(entry.uniqueId);
    if (!receiver) {
        // The second lookup serves only the message: an unregistered id shows up as an empty
        // object name, a registered one with the name of the object that lacks the receiver.
        Vexa_UID* holder = Vexa_UID::Find(entry.uniqueId);
        return engine::Error{fmt::format("the object \"{}\" has no {}",
                                         holder ? holder->gameObject()->name() : "", receiverName)};
    }
    receiver->SetComponentInfo(entry);
    return {};
}

// One array of entry records: each entry reads on its own, so a bad one is left out alone.
template <class T>
std::optional<std::vector<T>> ParseArray(const engine::Json& root, const char* key, const std::string& origin,
                                         Model::ParseReport& report) {
    auto it = root.find(key);
    // A null value counts as an absent key, so neither is reported and both give nullopt. An array
    // of zero entries gives an engaged, empty vector instead.
    if (it == root.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) {
        report.lines.push_back(fmt::format("{}: \"{}\" is not an array; it is left out", origin, key));
        return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const engine::Json& e = (*it)[i];
        // The error list is fresh for each entry, so a failure in one can't condemn the next.
        std::vector<std::string> errors;
        T entry;
        if (!e.is_object()) {
            errors.push_back(fmt::format("{}: /{}/{}: expected an object, found {}", origin, key, i,
                                         engine::detail::JsonTypeName(e)));
        } else {
            // The archive gets the entry's path, such as /lightInfos/2, and collects its errors in
            // the list, which is what decides below whether the entry is kept.
            engine::Archive a(e, origin, fmt::format("/{}/{}", key, i), nullptr, &errors);
            entry.Serialize(a);
        }
        if constexpr (std::is_same_v<T, Vexa_Models::SphericalHarmonicsModel>) {
            // The count is checked only when reading raised no error. A probe with 26 numbers is
            // skipped with "expected 27 numbers, found 26".
            if (errors.empty() && entry.coefficients.size() != T::kCoefficients)
                errors.push_back(fmt::format("{}: /{}/{}/coefficients: expected {} numbers, found {}", origin,
                                             key, i, T::kCoefficients, entry.coefficients.size()));
        }
        if (!errors.empty()) {
            // Only the first error of an entry is reported. Later entries close the gap: if [1] of
            // three is skipped, the old [2] ends up at position 1 of the result, though the report
            // keeps the file's index.
            report.lines.push_back(fmt::format("Skipped {}[{}]: {}", key, i, errors.front()));
            ++report.skipped[key];
            continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Texture names by slot; null entries (no map for the slot) read as empty names.
bool ParseNames(const engine::Json& root, const char* key, const std::string& origin,
                std::vector<std::string>& out, Model::ParseReport& report) {
    // False means only that the key holds something other than an array, which the caller reports.
    // An absent or null key is fine and leaves `out` as it was.
    auto it = root.find(key);
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    for (size_t i = 0; i < it->size(); ++i) {
        const engine::Json& e = (*it)[i];
        if (e.is_string()) {
            out.push_back(e.get<std::string>());
            continue;
        }
        if (!e.is_null())
            report.lines.push_back(
                fmt::format("{}: {}[{}] is not a texture name; the slot stays empty", origin, key, i));
        // A position in the list is a slot number, so an unusable element still takes its place:
        // ["a", 5, "b"] becomes "a", "", "b", and "b" stays in slot 2. Dropping it would shift
        // every later texture.
        out.emplace_back();
    }
    return true;
}

// Serialize is a non-const member, so each entry is copied before it is written and the const
// vector stays untouched.
template <class T>
void WriteArray(engine::Json& root, const char* key, const std::optional<std::vector<T>>& entries) {
    engine::Json a = engine::Json::array();
    if (entries)
        for (auto e : *entries)
            a.push_back(engine::ToJsonRecord(e));
    root[key] = std::move(a);
}

}  // namespace

void Vexa_Models::Vec4Model::Serialize(engine::Archive& a) {
    a("x", x);
    a("y", y);
    a("z", z);
    a("w", w);
}

// Serialize isn't virtual and isn't part of ModelsInterface. A derived record must call this one
// itself to get its uniqueId, and it has to be serialized through its concrete type, as ParseArray
// does with T.
void Vexa_Models::BaseModel::Serialize(engine::Archive& a) {
    a("uniqueId", uniqueId);
}

void Vexa_Models::GameObjectModel::Serialize(engine::Archive& a) {
    BaseModel::Serialize(a);
    a("enabled", enabled);
}

// The target here is the game object itself rather than a component on it, so any registered id
// yields a result.
engine::Object* Vexa_Models::GameObjectModel::GetComponentObject() const {
    Vexa_UID* holder = Vexa_UID::Find(uniqueId);
    return holder ? holder->gameObject() : nullptr;
}

engine::Status Vexa_Models::GameObjectModel::CustomFunction() const {
    return ApplyThrough<Vexa_Components::Vexa_GameObject>(*this, "Vexa_GameObject");
}

void Vexa_Models::RendererModel::Serialize(engine::Archive& a) {
    BaseModel::Serialize(a);
    a("lightmapIndex", lightmapIndex);
    // The key puts "offset" first, but the value holds the scale in x, y and the offset in z, w.
    // That is the order lightmapScaleOffset is given below, without a swap.
    a("lightmapOffsetScale", lightmapOffsetScale);
}

engine::Object* Vexa_Models::RendererModel::GetComponentObject() const {
    return Addressed<engine::MeshRenderer>(uniqueId);
}

// Needs no receiver component. The index is set for batched and unbatched renderers alike; only
// the scale and offset depend on the batch.
engine::Status Vexa_Models::RendererModel::CustomFunction() const {
    auto* r = Addressed<engine::MeshRenderer>(uniqueId);
    if (!r) return engine::Error{"the object has no MeshRenderer"};
    r->lightmapIndex = lightmapIndex;
    // A static batch has the layout of its members baked into its mesh.
    if (!r->isPartOfStaticBatch()) r->lightmapScaleOffset = lightmapOffsetScale.ToVec4();
    return {};
}

void Vexa_Models::TerrainModel::Serialize(engine::Archive& a) {
    BaseModel::Serialize(a);
    a("lightmapIndex", lightmapIndex);
    a("lightmapScaleOffset", lightmapScaleOffset);
}

// Terrain entries are still parsed and written back, but applying one returns this error whatever
// its id.
engine::Status Vexa_Models::TerrainModel::CustomFunction() const {
    return engine::Error{"this build has no terrains"};
}

void Vexa_Models::LightModel::Serialize(engine::Archive& a) {
    BaseModel::Serialize(a);
    a("enabled", enabled);
    a("intensity", intensity);
    a("range", range);
    a("shadowStrength", shadowStrength);
    a("shadows", shadows);
    a("color", color);
}

// Returns the engine's light, whereas CustomFunction needs the Vexa_Light receiver on the same
// object. A non-null result here therefore doesn't mean that applying the entry will succeed.
engine::Object* Vexa_Models::LightModel::GetComponentObject() const {
    return Addressed<engine::Light>(uniqueId);
}

engine::Status Vexa_Models::LightModel::CustomFunction() const {
    return ApplyThrough<Vexa_Components::Vexa_Light>(*this, "Vexa_Light");
}

void Vexa_Models::FlareModel::Serialize(engine::Archive& a) {
    BaseModel::Serialize(a);
    a("enabled", enabled);
    a("color", color);
    a("brightness", brightness);
    a("fadeSpeed", fadeSpeed);
}

engine::Object* Vexa_Models::FlareModel::GetComponentObject() const {
    return Addressed<engine::LensFlare>(uniqueId);
}

engine::Status Vexa_Models::FlareModel::CustomFunction() const {
    return ApplyThrough<Vexa_Components::Vexa_LensFlare>(*this, "Vexa_LensFlare");
}

void Vexa_Models::SphericalHarmonicsModel::Serialize(engine::Archive& a) {
    a("coefficients", coefficients);
}

// Checks run from the root inwards, and an early return hands back no model at all, though the
// report may already hold lines. Once "lightmaps" is known to be an array, nothing further down
// can fail the file.
engine::Result<Model> Model::Parse(const std::string& text, const std::string& origin, ParseReport& report) {
    // With exceptions off, malformed text yields a discarded value, which has to be tested before
    // anything else is asked of the root.
    auto root = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Error{origin + ": not a JSON text"};
    if (!root.is_object()) return engine::Error{origin + ": expected a JSON object"};
    Model m;
    if (auto it = root.find("uid"); it != root.end() && it->is_string()) m.uid = it->get<std::string>();
    if (auto it = root.find("lightmapsMode"); it != root.end()) {
        // An absent mode stays 0, but a present one must be an integer: null, "1" and 1.0 all
        // reject the file.
        if (!it->is_number_integer()) return engine::Error{origin + ": \"lightmapsMode\" is not an integer"};
        m.lightmapsMode = it->get<int>();
    }
    auto maps = root.find("lightmaps");
    if (maps == root.end() || !maps->is_array())
        return engine::Error{origin + ": has no \"lightmaps\" array"};
    // The result can be ignored, because the check above has already established that this key is
    // an array.
    ParseNames(root, "lightmaps", origin, m.lightmaps, report);
    std::pair<const char*, std::vector<std::string>*> optionalMaps[] = {
        {"lightmapsDir", &m.lightmapsDir}, {"lightmapsShadow", &m.lightmapsShadow}};
    for (auto [key, names] : optionalMaps)
        if (!ParseNames(root, key, origin, *names, report))
            report.lines.push_back(fmt::format("{}: \"{}\" is not an array; it is left out", origin, key));
    if (auto it = root.find("materials"); it != root.end() && !it->is_null()) {
        if (!it->is_array()) {
            report.lines.push_back(fmt::format("{}: \"materials\" is not an array; it is left out", origin));
        } else {
            // Engaged before the loop, so an empty array, or one whose elements are all skipped,
            // still differs from no array.
            m.materials.emplace();
            for (size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_string()) {
                    m.materials->push_back((*it)[i].get<std::string>());
                    continue;
                }
                report.lines.push_back(fmt::format("Skipped materials[{}]: not a material name", i));
                ++report.skipped["materials"];
            }
        }
    }
    m.lightProbes = ParseArray<SphericalHarmonicsModel>(root, "lightProbes", origin, report);
    m.gameObjectInfos = ParseArray<GameObjectModel>(root, "gameObjectInfos", origin, report);
    m.rendererInfos = ParseArray<RendererModel>(root, "rendererInfos", origin, report);
    m.terrainInfos = ParseArray<TerrainModel>(root, "terrainInfos", origin, report);
    m.flareInfos = ParseArray<FlareModel>(root, "flareInfos", origin, report);
    m.lightInfos = ParseArray<LightModel>(root, "lightInfos", origin, report);
    return m;
}

// "lightmaps" is written even when it is empty, because Parse refuses a root without that array.
engine::Json Model::ToJson() const {
    engine::Json root = engine::Json::object();
    root["uid"] = uid;
    root["lightmapsMode"] = lightmapsMode;
    auto names = [](const std::vector<std::string>& v) {
        engine::Json a = engine::Json::array();
        // An empty name goes out as null, which ParseNames reads back as an empty slot, so slot
        // numbers survive the round trip.
        for (auto& n : v)
            a.push_back(n.empty() ? engine::Json(nullptr) : engine::Json(n));
        return a;
    };
    root["lightmaps"] = names(lightmaps);
    root["lightmapsDir"] = names(lightmapsDir);
    root["lightmapsShadow"] = names(lightmapsShadow);
    root["materials"] = materials ? engine::Json(*materials) : engine::Json::array();
    WriteArray(root, "lightProbes", lightProbes);
    WriteArray(root, "gameObjectInfos", gameObjectInfos);
    WriteArray(root, "rendererInfos", rendererInfos);
    WriteArray(root, "terrainInfos", terrainInfos);
    WriteArray(root, "flareInfos", flareInfos);
    WriteArray(root, "lightInfos", lightInfos);
    return root;
}

}  // namespace Vexa
