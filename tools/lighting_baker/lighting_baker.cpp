/*
 * Bakes lighting scenarios for the loaded scene: for each one it writes lightmap images, material
 * files and a mapconfig.txt that describes lights, objects, renderers and probes. Recipes::Read
 * checks the recipe file, LightingBaker finds the set-up asset of a scenario, and ScenarioBake
 * does the work. Its Lights step collects the lit lamps, which the lightmaps and probes then sum
 * up as soft indirect light without casting rays. The steps share that list and a table of which
 * lamps are on, so their order matters. Errors are returned as a Status and end the bake.
 */
#include "lighting_baker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/archive.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/light_probes.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "world/lighting/lighting_setup_data.h"
#include "world/lighting/lighting_setup_object.h"
#include "world/lighting/vexa_game_object.h"
#include "world/lighting/vexa_light.h"
#include "world/lighting/vexa_material.h"
#include "world/lighting/vexa_uid.h"

namespace lighting_baker {
namespace {

using Models = Vexa::Vexa_Models;

// Values in the scenario file keep four decimals: enough for 8-bit lightmaps, and the file reads
// the same on every build.
float Round4(float v) {
    // Scales, rounds to the nearest whole number and scales back: 0.33333 becomes 3333 and then
    // 0.3333.
    return std::round(v * 10000.0f) / 10000.0f;
}
Models::Vec4Model Vec4(const glm::vec4& v) {
    return {Round4(v.x), Round4(v.y), Round4(v.z), Round4(v.w)};
}

// Gives an empty string for a null object as well as for one without the component. Callers take
// that to mean the object cannot be addressed by the scenario.
std::string UidOf(const engine::GameObject* go) {
    auto* uid = go ? go->GetComponent<Vexa::Vexa_UID>() : nullptr;
    return uid ? uid->m_uniqueId : std::string();
}

// A point or spot light as the scenario leaves it.
struct BakedLight {
    glm::vec3 position;
    glm::vec3 color;  // colour x intensity
    float range;
};

struct Texel {
    // The largest float marks a texel no triangle has reached; Shade tests for exactly this value
    // and leaves such texels black.
    float distance = std::numeric_limits<float>::max();  // 0 inside a triangle, in texels
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// The closest point of triangle abc to p (all in texel space), as barycentric weights.
glm::vec3 ClosestBarycentric(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Tries the regions around the triangle in turn: the corner or edge nearest to p if p lies
    // outside, and the inside last. The dot products tell how far p lies along the two edges from
    // a, seen from a, b and c.
    glm::vec2 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // p lies behind corner a along both edges, so a itself is the closest point. The tests for b
    // and c work the same way.
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    glm::vec2 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    float vc = d1 * d4 - d3 * d2;
    // The closest point is on edge ab. With a = (0,0), b = (4,0), c = (0,4) and p = (1,-2), d1 is
    // 4 and d3 is -12, so v = 4 / 16 = 0.25 and the point is (1,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    glm::vec2 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    // No outside region matched, so p is inside and the weights reproduce p itself. In the same
    // triangle p = (1,1) gives va = 128 and vb = vc = 64, so the weights are 0.5, 0.25 and 0.25.
    float denom = 1.0f / (va + vb + vc);
    float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}

// The renderer's attenuation, over the longer reach of light that comes back from the room.
float Falloff(float distance, float range) {
    // x is the share of the range used up. At half range the fade is 0.75 and the result 0.5625 /
    // 2 = 0.28; from the full range on it is 0, thanks to the clamp. The floor of 1e-3 avoids
    // dividing by a zero range.
    float x = distance / std::max(range, 1e-3f);
    float fade = std::clamp(1.0f - x * x, 0.0f, 1.0f);
    return fade * fade / (1.0f + 4.0f * x * x);
}

// Holds the state of one scenario while it is baked. The lists only grow, so a fresh object is
// needed for each scenario and Run is meant to be called once on it.
class ScenarioBake {
  public:
    ScenarioBake(const Recipes& recipes, const ScenarioRecipe& recipe, const LightingSetupData& setup)
        : recipes_(recipes), recipe_(recipe), setup_(setup) {}

    engine::Status Run(const std::filesystem::path& folder) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return engine::Error{folder.string() + ": " + ec.message()};
        Models::LightingScenarioModel m;
        m.uid = setup_.vexaName;
        m.lightmapsMode = 0;
        // Lights has to run first: Objects reads lightOn_, and Lightmaps and Probes read lights_.
        Lights(m);
        Objects(m);
        // A failure here or in Materials returns before mapconfig.txt is opened, though images and
        // material files already written stay in the folder.
        if (auto s = Lightmaps(m, folder); !s) return s;
        Probes(m);
        if (auto s = Materials(m, folder); !s) return s;
        // Sets these two to empty values instead of leaving them unset; nothing is baked into
        // them.
        m.terrainInfos.emplace();
        m.flareInfos.emplace();
        std::ofstream out(folder / "mapconfig.txt", std::ios::binary);
        out << m.ToJson().dump() << "\n";
        if (!out) return engine::Error{(folder / "mapconfig.txt").string() + ": cannot write"};
        return {};
    }

  private:
    void Lights(Models::LightingScenarioModel& m) {
        m.lightInfos.emplace();
        // Inactive objects are included, since a scenario may switch on a light that is off in the
        // scene.
        for (auto* light : engine::FindObjectsOfType<engine::Light>(/*includeInactive=*/true)) {
            engine::GameObject* go = light->gameObject();
            std::string id = UidOf(go);
            bool on;
            // A light with both a UID and a Vexa_Light is controlled by the scenario: its state
            // goes into the file and the recipe's rules may change it.
            if (!id.empty() && go->GetComponent<Vexa_Components::Vexa_Light>()) {
                Models::LightModel e;
                e.uniqueId = id;
                e.enabled = light->enabled();
                e.intensity = light->intensity;
                e.range = light->range;
                e.shadows = static_cast<int>(light->shadows);
                e.shadowStrength = light->shadowStrength;
                glm::vec4 color = light->color;
                // Rules run in the order of the recipe and match any part of the id, so "Lamp"
                // also hits "Lamp_Hall", and an empty match hits every id. A later rule overrides
                // an earlier one, but only in the fields it sets.
                for (auto& rule : recipe_.lights) {
                    if (id.find(rule.match) == std::string::npos) continue;
                    if (rule.enabled) e.enabled = *rule.enabled;
                    if (rule.color) color = *rule.color;
                    if (rule.intensity) e.intensity = *rule.intensity;
                    if (rule.range) e.range = *rule.range;
                }
                // Intensity and range are rounded before the light is added to the bake, so the
                // maps are computed with the same numbers the file holds.
                e.intensity = Round4(e.intensity);
                e.range = Round4(e.range);
                e.shadowStrength = Round4(e.shadowStrength);
                e.color = Vec4(color);
                m.lightInfos->push_back(e);
                // Records the switch as the scenario sets it, whether or not the object is active
                // in the scene, for Objects to look up by id.
                lightOn_[id] = e.enabled;
                // To add to the baked light, a lamp must be enabled by the scenario and also sit
                // in an active part of the hierarchy. Directional lights are written to the file
                // but are left out of the indirect sum.
                on = e.enabled && go->activeInHierarchy();
                if (on && light->type != engine::LightType::Directional)
                    lights_.push_back(
                        {light->transform()->position(), glm::vec3(color) * e.intensity, e.range});
                continue;
            }
            // Other lights are not listed in the file and no rule touches them. They still add to
            // the baked light with their authored values if they are visible in this scenario.
            on = light->enabled() && ShownIn(go);
            if (on && light->type != engine::LightType::Directional)
                lights_.push_back({light->transform()->position(), glm::vec3(light->color) * light->intensity,
                                   light->range});
        }
    }

    // An object under a chapter-only decoration is there only in that chapter; others as authored.
    bool ShownIn(engine::GameObject* go) const {
        // Walks from the object up to the root. The first decoration met on the way settles the
        // answer, even if an object above it is inactive; before that, an inactive object ends the
        // walk with false.
        auto decorations = engine::FindObjectsOfType<LightingSetupObject>(/*includeInactive=*/true);
        for (engine::Transform* t = go->transform(); t; t = t->parent()) {
            // A decoration stands for the object it names, or for its own object if none is
            // assigned. This is tested before activeSelf, so a decoration that is switched off in
            // the scene still counts where the set-up allows it.
            for (auto* d : decorations)
                if (d->_object.get() == t->gameObject() ||
                    (!d->_object.assigned() && d->gameObject() == t->gameObject()))
                    return d->IsValid(&setup_);
            if (!t->gameObject()->activeSelf()) return false;
        }
        return true;
    }

    // Switchable objects follow their lamp unless the recipe says otherwise.
    void Objects(Models::LightingScenarioModel& m) {
        m.gameObjectInfos.emplace();
        for (auto* receiver : engine::FindObjectsOfType<Vexa_Components::Vexa_GameObject>(true)) {
            engine::GameObject* go = receiver->gameObject();
            Models::GameObjectModel e;
            e.uniqueId = UidOf(go);
            // Without an id the scenario has no way to name the object, so it is left out.
            if (e.uniqueId.empty()) continue;
            e.enabled = go->activeSelf();
            // Starts from the authored state and takes over the state of the lamp that is its
            // direct parent, if the scenario controls that lamp. A parent without a UID finds
            // nothing, because lightOn_ holds no empty id.
            if (engine::Transform* parent = go->transform()->parent()) {
                auto it = lightOn_.find(UidOf(parent->gameObject()));
                if (it != lightOn_.end()) e.enabled = it->second;
            }
            // Rules come last and so override the lamp. If several match, the last one counts.
            for (auto& rule : recipe_.objects)
                if (e.uniqueId.find(rule.match) != std::string::npos) e.enabled = rule.enabled;
            m.gameObjectInfos->push_back(e);
        }
    }

    glm::vec3 Indirect(const glm::vec3& p, const glm::vec3& n) const {
        // Starts from the ambient colour, so a point out of reach of the lamps still gets that
        // much light.
        glm::vec3 sum = glm::vec3(setup_.ambientColor);
        for (auto& l : lights_) {
            glm::vec3 d = l.position - p;
            float dist = glm::length(d);
            float att = Falloff(dist, l.range * recipes_.indirectRange);
            if (att <= 0.0f) continue;
            // At the light's own position there is no direction to divide out, so the surface
            // counts as fully facing it.
            float facing = dist > 1e-4f ? glm::dot(n, d / dist) : 1.0f;
            // Lets light reach somewhat past the edge where the surface turns away. With a wrap of
            // 0.5, a facing of -0.2 gives 0.3 / 1.5 = 0.2, and anything below -0.5 gives 0; a wrap
            // of 0 is plain cosine shading.
            float wrapped = std::max(0.0f, (facing + recipes_.wrap) / (1.0f + recipes_.wrap));
            sum += l.color * (recipes_.indirect * att * wrapped);
        }
        return sum;
    }

    engine::Status Lightmaps(Models::LightingScenarioModel& m, const std::filesystem::path& folder) {
        const int size = recipes_.lightmapSize;
        std::vector<std::vector<Texel>> atlases;
        m.rendererInfos.emplace();
        for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>(true)) {
            // A negative index means the renderer uses no lightmap, so the checks below do not
            // apply to it.
            if (r->lightmapIndex < 0) continue;
            std::string id = UidOf(r->gameObject());
            if (id.empty())
                return engine::Error{"the lightmapped renderer \"" + r->gameObject()->name() +
                                     "\" has no Vexa_UID"};
            auto* filter = r->filter();
            auto mesh = filter ? filter->mesh() : nullptr;
            if (!mesh) continue;
            // The second UV set must have one entry per vertex, because Rasterize indexes it with
            // the vertex numbers.
            if (mesh->uv2.size() != mesh->vertices.size())
                return engine::Error{"the lightmapped mesh of \"" + r->gameObject()->name() +
                                     "\" has no lightmap UVs"};
            // Grows the list to cover the index: index 3 on an empty list makes four atlases. Ones
            // no renderer uses stay blank but are still written, which keeps names and indices in
            // step.
            if (static_cast<size_t>(r->lightmapIndex) >= atlases.size())
                atlases.resize(static_cast<size_t>(r->lightmapIndex) + 1,
                               std::vector<Texel>(static_cast<size_t>(size) * static_cast<size_t>(size)));
            // Renderers may share an atlas, so they are all rasterized before any shading; the
            // distance kept in each texel decides between them.
            Rasterize(*r, *mesh, atlases[static_cast<size_t>(r->lightmapIndex)]);
            Models::RendererModel e;
            e.uniqueId = id;
            e.lightmapIndex = r->lightmapIndex;
            e.lightmapOffsetScale = Vec4(r->lightmapScaleOffset);
            m.rendererInfos->push_back(e);
        }
        // The position in m.lightmaps matches the index the renderers hold, and the name is stored
        // without its folder or ".png".
        for (size_t i = 0; i < atlases.size(); ++i) {
            std::string name = "Lightmap-" + std::to_string(i) + "_comp_light";
            if (auto s = Shade(atlases[i]).WritePng((folder / (name + ".png")).string()); !s) return s;
            m.lightmaps.push_back(name);
        }
        return {};
    }

    // Each triangle's texels, and those up to 1.5 texels around it (so filtering at a chart's
    // edge reads the surface, not the gutter): the nearest surface point wins a texel.
    void Rasterize(const engine::MeshRenderer& r, const engine::Mesh& mesh, std::vector<Texel>& atlas) const {
        const int size = recipes_.lightmapSize;
        const glm::mat4 world = r.transform()->localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
        // where the plain matrix would tilt them.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
        const glm::vec4 st = r.lightmapScaleOffset;
        const auto fsize = static_cast<float>(size);
        // Scales and shifts the mesh's UV into its part of the atlas, then into texels.
        // Subtracting 0.5 puts texel centres on whole numbers: in a 256 map, u = 0.5 gives 127.5,
        // midway between texels 127 and 128.
        auto texelSpace = [&](uint32_t i) {
            glm::vec2 uv = mesh.uv2[i] * glm::vec2(st.x, st.y) + glm::vec2(st.z, st.w);
            return uv * fsize - 0.5f;
        };
        constexpr float kReach = 1.5f;
        // The bound t + 2 skips an incomplete triple at the end of the index list.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
            glm::vec2 a = texelSpace(i0), b = texelSpace(i1), c = texelSpace(i2);
            // The box around the triangle is widened by the reach and clipped to the atlas, so the
            // loops below cannot index outside it.
            int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - kReach)));
            int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) + kReach)));
            int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - kReach)));
            int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) + kReach)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
                    glm::vec3 w = ClosestBarycentric(p, a, b, c);
                    float d = glm::length(p - (a * w.x + b * w.y + c * w.z));
                    Texel& texel =
                        atlas[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
                    // Inside a triangle d is 0, so a surface's own texel is not overwritten by a
                    // neighbour's border. On a tie the triangle drawn first keeps the texel.
                    if (d > kReach || d >= texel.distance) continue;
                    // The weights belong to the closest point on the triangle, so a texel in the
                    // border takes the position and normal of the edge next to it.
                    glm::vec3 local =
                        mesh.vertices[i0] * w.x + mesh.vertices[i1] * w.y + mesh.vertices[i2] * w.z;
                    glm::vec3 n = mesh.normals[i0] * w.x + mesh.normals[i1] * w.y + mesh.normals[i2] * w.z;
                    texel.distance = d;
                    texel.position = glm::vec3(world * glm::vec4(local, 1.0f));
                    // Blending the corner normals and applying the matrix both change the length,
                    // and Indirect needs a unit normal for its dot product.
                    texel.normal = glm::normalize(normals * n);
                }
        }
    }

    // Rows top first, as images are stored; v = 0 is the bottom row.
    engine::Image Shade(const std::vector<Texel>& atlas) const {
        const int size = recipes_.lightmapSize;
        // The pixels start at zero, which is what texels outside any chart keep.
        engine::Image img{size, size, 3,
                          std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size) * 3)};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Texel& t =
                    atlas[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
                if (t.distance == std::numeric_limits<float>::max()) continue;
                // The light sum can go above 1, so it is clamped before it is turned into bytes;
                // without this the conversion to 8 bits would wrap around.
                glm::vec3 c = glm::clamp(Indirect(t.position, t.normal), 0.0f, 1.0f);
                // Turns the rows over: in a 256 map, y = 0 goes to image row 255. The factor 3 is
                // the bytes per pixel.
                size_t o =
                    (static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                    3;
                for (int ch = 0; ch < 3; ++ch)
                    img.pixels[o + static_cast<size_t>(ch)] =
                        static_cast<uint8_t>(std::lround(c[ch] * 255.0f));
            }
        return img;
    }

    void Probes(Models::LightingScenarioModel& m) const {
        auto& probes = engine::LightProbes::Get();
        probes.Tetrahedralize();
        m.lightProbes.emplace();
        // An entry holds coefficients and no id or position, so its place in the list is what ties
        // it to a probe.
        for (const glm::vec3& p : probes.positions()) {
            engine::SphericalHarmonicsL2 sh;
            sh.AddAmbientLight(setup_.ambientColor);
            for (auto& l : lights_) {
                glm::vec3 d = l.position - p;
                // A probe has no surface normal, so the lamps are weighted by distance alone, with
                // the same falloff and strength as in Indirect.
                float att = Falloff(glm::length(d), l.range * recipes_.indirectRange);
                if (att > 0.0f) sh.AddDirectionalLight(d, glm::vec4(l.color, 1.0f), recipes_.indirect * att);
            }
            Models::SphericalHarmonicsModel e;
            // Stores nine coefficients per channel, one channel after another: channel 1,
            // coefficient 2 goes to index 11 of 27.
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 9; ++k)
                    e.coefficients[static_cast<size_t>(c * 9 + k)] = Round4(sh(c, k));
            m.lightProbes->push_back(e);
        }
    }

    // The recipe's materials, each for one the scene's Vexa_Material holds.
    engine::Status Materials(Models::LightingScenarioModel& m, const std::filesystem::path& folder) const {
        // Collects the names of the materials that can be replaced, skipping empty slots.
        std::vector<std::string> known;
        for (auto* holder : engine::FindObjectsOfType<Vexa_Components::Vexa_Material>(true))
            for (auto& slot : holder->materials)
                if (slot.material) known.push_back(slot.material->name());
        m.materials.emplace();
        for (auto it = recipe_.materials.begin(); it != recipe_.materials.end(); ++it) {
            // Each name is checked before its file is written, so a misspelt material stops the
            // bake instead of leaving a file nothing would use. Files for names before it remain.
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                return engine::Error{"the material \"" + it.key() +
                                     "\" is not one the scene's Vexa_Material holds"};
            std::ofstream out(folder / (it.key() + ".json"), std::ios::binary);
            out << it.value().dump() << "\n";
            if (!out) return engine::Error{(folder / (it.key() + ".json")).string() + ": cannot write"};
            m.materials->push_back(it.key());
        }
        return {};
    }

    // These are references, so the recipes, the recipe and the set-up must outlive the bake.
    const Recipes& recipes_;
    const ScenarioRecipe& recipe_;
    const LightingSetupData& setup_;
    std::vector<BakedLight> lights_;
    std::map<std::string, bool> lightOn_;
};

// A missing key is fine: it returns true and leaves `out` unset, which later means "keep the
// light's own value". False is returned only for a value of the wrong type.
template <class T>
bool ReadOptional(const engine::Json& j, const char* key, std::optional<T>& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if constexpr (std::is_same_v<T, glm::vec4>) {
        glm::vec4 c;
        if (!engine::detail::ParseColor(*it, c)) return false;
        out = c;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
        out = it->get<bool>();
    } else {
        // Whole numbers pass as well, so 2 and 2.0 are both accepted for a float field.
        if (!it->is_number()) return false;
        out = it->get<T>();
    }
    return true;
}

}  // namespace

engine::Result<Recipes> Recipes::Read(const std::filesystem::path& file) {
    auto j = engine::ReadJsonFile(file);
    if (!j) return engine::Error{j.error()};
    const std::string origin = file.string();
    auto bad = [&](const std::string& what) { return engine::Error{origin + ": " + what}; };
    if (!j->is_object() || !j->contains("scenarios") || !(*j)["scenarios"].is_array())
        return bad("expected an object with a \"scenarios\" array");
    Recipes r;
    r.scene = j->value("scene", "FarmHouse");
    // Passing the member itself as the fallback keeps the default of the Recipes type when the key
    // is missing.
    r.lightmapSize = j->value("lightmapSize", r.lightmapSize);
    r.indirect = j->value("indirect", r.indirect);
    r.indirectRange = j->value("indirectRange", r.indirectRange);
    r.wrap = j->value("wrap", r.wrap);
    // The size is the side of a square atlas, and its square sets the memory needed per atlas,
    // hence the upper limit.
    if (r.lightmapSize < 16 || r.lightmapSize > 4096) return bad("\"lightmapSize\" must lie within 16-4096");
    for (size_t i = 0; i < (*j)["scenarios"].size(); ++i) {
        const engine::Json& s = (*j)["scenarios"][i];
        std::string at = "scenarios[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("setup") || !s["setup"].is_string())
            return bad(at + " names no \"setup\"");
        ScenarioRecipe sr;
        sr.setup = s["setup"].get<std::string>();
        // A scenario without "lights" gives an empty list, so it bakes with the lamps as authored.
        // A rule without "match" gets an empty one, which applies to every controlled light.
        for (auto& l : s.value("lights", engine::Json::array())) {
            LightRule rule;
            rule.match = l.value("match", "");
            if (!ReadOptional(l, "enabled", rule.enabled) || !ReadOptional(l, "color", rule.color) ||
                !ReadOptional(l, "intensity", rule.intensity) || !ReadOptional(l, "range", rule.range))
                return bad(at + ": a light rule has a field of the wrong type");
            sr.lights.push_back(rule);
        }
        for (auto& o : s.value("objects", engine::Json::array())) {
            // "enabled" is required here, unlike in a light rule, because it is the one thing an
            // object rule can set.
            if (!o.is_object() || !o.contains("enabled") || !o["enabled"].is_boolean())
                return bad(at + ": an object rule needs \"enabled\"");
            sr.objects.push_back({o.value("match", ""), o["enabled"].get<bool>()});
        }
        sr.materials = s.value("materials", engine::Json::object());
        if (!sr.materials.is_object()) return bad(at + ": \"materials\" must map names to materials");
        r.scenarios.push_back(std::move(sr));
    }
    return r;
}

// The set-up is looked up in the running engine's assets and the bake reads the objects of the
// loaded scene, so both must be ready before the call. The scenario name is checked before any
// folder is created.
engine::Status LightingBaker::Bake(const ScenarioRecipe& recipe, const std::filesystem::path& folder) const {
    auto* setup = engine::Engine::Current().assets().Find<LightingSetupData>(recipe.setup);
    if (!setup) return engine::Error{"no lighting set-up at \"" + recipe.setup + "\""};
    if (setup->vexaName.empty()) return engine::Error{recipe.setup + " names no scenario (vexaName)"};
    return ScenarioBake(recipes_, recipe, *setup).Run(folder);
}

engine::Status LightingBaker::BakeAll(const std::filesystem::path& root) const {
    for (auto& recipe : recipes_.scenarios) {
        // The set-up is needed here for the folder name, and Bake looks it up again for itself.
        // Scenarios are baked in recipe order, and the first failure ends the run while the output
        // of earlier ones stays.
        auto* setup = engine::Engine::Current().assets().Find<LightingSetupData>(recipe.setup);
        if (!setup) return engine::Error{"no lighting set-up at \"" + recipe.setup + "\""};
        if (auto s = Bake(recipe, root / setup->vexaName); !s) return s;
    }
    return {};
}

}  // namespace lighting_baker
