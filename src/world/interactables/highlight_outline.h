#pragma once
// Shows prepared outline objects (enlarged copies of the object's primitives drawn with the
// "Outline" material) exactly while the object is highlighted. The outlines are authored with
// the object; nothing is generated at run time.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "world/interactables/highlight.h"

enum class HighlightType { single = 0, multiAuto = 1, multi = 2 };

class Highlight_Outline : public Highlight {
    ENGINE_TYPE(Highlight_Outline, Highlight)
  public:
    std::vector<engine::Ref<engine::GameObject>> _outlineObjects;
    engine::MaterialSlot _outlineMaterial;
    engine::Ref<engine::MeshRenderer> _meshForSingleOutline;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshesForMultipleOutline;
    HighlightType highlightType = HighlightType::single;

    // The outline colour is the chapter lighting's; until lighting sets it, the first chapter's.
    void Awake() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

    // Normals for an outline mesh: vertices that share a position share the normalised sum of
    // their normals, so the enlarged hull has no cracks at hard edges.
    static std::vector<glm::vec3> SmoothNormals(const engine::Mesh& mesh);
};
