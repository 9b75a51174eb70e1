/*
 * Loads, stores, copies and serializes materials. Load shares one material per path through the
 * asset database, while Read gives the caller a separate one; both parse through ReadMaterial, as
 * does an inline object in MaterialSlot::FromJson. Colours and vectors live in one map. The
 * setters defined here raise version_, which tells the renderer to send the properties again.
 */
#include "engine/render/material.h"

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Material);

namespace {
// Gathers problems into one message, a line each with the origin in front, instead of stopping at
// the first. On failure the material may be partly filled, so callers drop it.
Status ReadMaterial(Material& m, const Json& j, const std::string& origin) {
    std::vector<std::string> errors;
    AssetResolver resolver(Engine::Current().assets(), &errors);
    Archive a(j, origin, "", &resolver, &errors);
    m.Serialize(a);
    a.ReportUnknownFields({"type"});
    if (errors.empty()) return {};
    std::string msg;
    for (auto& e : errors)
        msg += (msg.empty() ? "" : "\n") + origin + ": " + e;
    return Error{msg};
}
}  // namespace

// An asset already at this path is returned as is, so repeated loads share one object; an asset of
// another type there is an error. A newly read material is handed over to the database.
Result<Material*> Material::Load(const std::string& path) {
    auto& db = Engine::Current().assets();
    if (auto* found = db.Find(path)) {
        if (auto* m = dynamic_cast<Material*>(found)) return m;
        return Error{"\"" + path + "\" is a " + found->typeName() + ", not a Material"};
    }
    auto m = Read(path);
    if (!m) return Error{m.error()};
    return static_cast<Material*>(db.Add(std::move(*m), path));
}

Result<std::unique_ptr<Material>> Material::Read(const std::string& path) {
    auto file = Resources::Resolve(path);
    if (!file) return Error{file.error()};
    auto j = ReadJsonFile(*file);
    if (!j) return Error{j.error()};
    auto m = std::make_unique<Material>();
    // The file stem becomes the name: "materials/Box.json" gives "Box".
    m->setName(std::filesystem::path(path).stem().string());
    if (auto s = ReadMaterial(*m, *j, path); !s) return Error{s.error()};
    return m;
}

// The release callback is left out, since it frees the source and not the copy. The copy's version
// starts again at 1.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>(shader_);
    m->setName(name() + " (Instance)");
    m->renderQueue_ = renderQueue_;
    m->cullMode_ = cullMode_;
    m->giFlags_ = giFlags_;
    m->vectors_ = vectors_;
    m->floats_ = floats_;
    m->textures_ = textures_;
    m->texturePaths_ = texturePaths_;
    return m;
}

void Material::setCullMode(CullMode mode) {
    cullMode_ = mode;
    ++version_;
}

void Material::setShader(std::string name) {
    shader_ = std::move(name);
    ++version_;
}
void Material::setRenderQueue(int q) {
    renderQueue_ = q;
    ++version_;
}

bool Material::HasProperty(const std::string& name) const {
    return vectors_.count(name) || floats_.count(name) || textures_.count(name);
}
void Material::SetColor(const std::string& name, const glm::vec4& c) {
    vectors_[name] = c;
    ++version_;
}
glm::vec4 Material::GetColor(const std::string& name) const {
    auto it = vectors_.find(name);
    if (it != vectors_.end()) return it->second;
    return name == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}
void Material::SetFloat(const std::string& name, float v) {
    floats_[name] = v;
    ++version_;
}
float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
// Uses the same map as SetColor, so setting one name through both calls keeps only the later
// value.
void Material::SetVector(const std::string& name, const glm::vec4& v) {
    vectors_[name] = v;
    ++version_;
}
glm::vec4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}
void Material::SetTexture(const std::string& name, Texture2D* texture) {
    textures_[name] = texture;
    ++version_;
}
Texture2D* Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Whole maps are replaced, so properties that the other material lacks disappear here.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    vectors_ = other.vectors_;
    floats_ = other.floats_;
    textures_ = other.textures_;
    texturePaths_ = other.texturePaths_;
    ++version_;
}

void Material::Serialize(Archive& a) {
    // Indexed by CullMode, so the order must follow the enum's values 0, 1 and 2.
    static constexpr const char* kCullNames[] = {"Off", "Front", "Back"};
    a("shader", shader_);
    a("renderQueue", renderQueue_);
    std::string cull = kCullNames[static_cast<int>(cullMode_)];
    a("cull", cull);
    if (a.reading()) {
        int mode = -1;
        for (int i = 0; i < 3; ++i)
            if (cull == kCullNames[i]) mode = i;
        // An unknown name is reported and leaves the current mode alone.
        if (mode < 0)
            a.AddError(a.path() + "/cull", "expected \"Back\", \"Front\" or \"Off\", found \"" + cull + "\"");
        else
            cullMode_ = static_cast<CullMode>(mode);
    }
    a("globalIlluminationFlags", giFlags_);
    if (a.writing()) {
        // The map does not record which entries were colours, so everything is written under
        // "colors"; reading accepts both sections.
        std::map<std::string, glm::vec4> colors = vectors_;
        a("colors", colors);
        a("floats", floats_);
        a("textures", texturePaths_);
        return;
    }
    std::map<std::string, glm::vec4> colors, vectors;
    a("colors", colors);
    a("vectors", vectors);
    a("floats", floats_);
    a("textures", texturePaths_);
    // Entries are merged over existing ones, vectors last: a name in both sections keeps the value
    // from "vectors".
    for (auto& [k, v] : colors)
        vectors_[k] = v;
    for (auto& [k, v] : vectors)
        vectors_[k] = v;
    for (auto& [k, p] : texturePaths_) {
        if (p.empty()) continue;
        auto t = Texture2D::Load(p);
        // A texture that fails to load is reported and skipped, so the remaining ones are still
        // tried.
        if (!t) {
            a.AddError(a.path() + "/textures/" + k, t.error());
            continue;
        }
        textures_[k] = *t;
    }
    ++version_;
}

void Material::DestroyNow() {
    if (release_) {
        // Moved to a local first, because the callback may destroy this material and release_ with
        // it. Nothing of the object is touched afterwards.
        auto release = std::move(release_);
        release();
        return;
    }
    Asset::DestroyNow();
}

// Null gives an empty slot, a string is loaded and shared by path, and an object builds a new
// material that is added to the asset database.
Result<MaterialSlot> MaterialSlot::FromJson(const Json& j) {
    if (j.is_null()) return MaterialSlot{};
    if (!Engine::HasCurrent()) return Error{"materials need a running engine"};
    if (j.is_string()) {
        auto m = Material::Load(j.get<std::string>());
        if (!m) return Error{m.error()};
        return MaterialSlot{*m};
    }
    if (j.is_object()) {
        auto m = std::make_unique<Material>();
        m->setName("Inline material");
        if (auto s = ReadMaterial(*m, j, "inline material"); !s) return Error{s.error()};
        static int counter = 0;
        // The counter gives each inline material its own path, starting at
        // generated/materials/inline#1, so two identical objects stay separate materials.
        auto* added = Engine::Current().assets().Add(
            std::move(m), "generated/materials/inline#" + std::to_string(++counter));
        return MaterialSlot{static_cast<Material*>(added)};
    }
    return Error{"expected a material path or an inline material"};
}

Json MaterialSlot::ToJson() const {
    if (auto* m = material.get()) return m->path();
    // FromJson turns this null back into an empty slot.
    return nullptr;
}

}  // namespace engine
