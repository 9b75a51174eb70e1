/*
 * Makes the outline objects follow the inherited highlight flag every frame, and on waking seeds
 * the outline colour that all outlines share. The normal smoothing is a separate helper that works
 * on a copy of the mesh's normals; no other method here calls it.
 */
#include "world/interactables/highlight_outline.h"

#include <map>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/render/shader.h"
#include "systems/difficulty/chapter_database.h"
#include "world/lighting/lighting_setup_data.h"

ENGINE_REGISTER_TYPE(Highlight_Outline);

void Highlight_Outline::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_outlineObjects", _outlineObjects);
    a("_outlineMaterial", _outlineMaterial);
    a("_meshForSingleOutline", _meshForSingleOutline);
    a("_meshesForMultipleOutline", _meshesForMultipleOutline);
    a("highlightType", highlightType);
}

void Highlight_Outline::Awake() {
    // The colour is a shader global, so a value already set by lighting or by an earlier outline
    // must not be overwritten.
    if (engine::Shader::globals().count("_OutlineColor")) return;
    auto* db = ChapterDatabase::instance();
    ChapterData* first = db && !db->chapters.empty() ? db->chapters.front().get() : nullptr;
    if (first && first->lightingData)
        engine::Shader::SetGlobalColor("_OutlineColor", first->lightingData->outlineColor);
}

void Highlight_Outline::Update() {
    for (auto& o : _outlineObjects)
        if (auto* go = o.get()) go->SetActive(highlighted());
}

std::vector<glm::vec3> Highlight_Outline::SmoothNormals(const engine::Mesh& mesh) {
    std::vector<glm::vec3> normals = mesh.normals;
    // Gives both arrays the same length, so a vertex index is valid in either even when the mesh
    // has too few normals.
    normals.resize(mesh.vertices.size());
    std::map<std::tuple<float, float, float>, std::vector<size_t>> groups;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const auto& p = mesh.vertices[i];
        // Positions are matched exactly: two vertices that differ in the last bit of one
        // coordinate land in separate groups.
        groups[{p.x, p.y, p.z}].push_back(i);
    }
    for (auto& [position, members] : groups) {
        if (members.size() < 2) continue;
        glm::vec3 sum(0.0f);
        for (size_t i : members)
            sum += normals[i];
        // Opposite normals cancel; such a group keeps what it had.
        if (glm::dot(sum, sum) < 1e-12f) continue;
        // For example, normals (1,0,0) and (0,1,0) sum to (1,1,0), and both vertices get about
        // (0.71,0.71,0).
        glm::vec3 n = glm::normalize(sum);
        for (size_t i : members)
            normals[i] = n;
    }
    return normals;
}
