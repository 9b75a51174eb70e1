/*
 * Looks up the mesh through the MeshFilter on the same object and turns its local bounds into a
 * world box.
 */
#include "engine/render/mesh_renderer.h"

#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/math/bounds.h"
#include "engine/render/mesh_filter.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer);

MeshFilter* MeshRenderer::filter() const {
    return GetComponent<MeshFilter>();
}

void MeshRenderer::GetBounds(glm::vec3& min, glm::vec3& max) const {
    auto* f = filter();
    auto mesh = f ? f->mesh() : nullptr;
    // With no filter, or a filter without a mesh, the base class supplies the box.
    if (!mesh) return Renderer::GetBounds(min, max);
    Bounds b =
        Bounds::FromMinMax(mesh->boundsMin, mesh->boundsMax).Transformed(transform()->localToWorldMatrix());
    min = b.min();
    max = b.max();
}

}  // namespace engine
