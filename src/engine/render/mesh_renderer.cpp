#include "engine/render/mesh_renderer.h"

#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_filter.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer);

MeshFilter* MeshRenderer::filter() const {
    return GetComponent<MeshFilter>();
}

void MeshRenderer::GetBounds(glm::vec3& min, glm::vec3& max) const {
    auto* f = filter();
    auto mesh = f ? f->mesh() : nullptr;
    if (!mesh) return Renderer::GetBounds(min, max);
    glm::mat4 m = transform()->localToWorldMatrix();
    glm::vec3 c = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    glm::vec3 e = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
    glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1.0f));
    glm::vec3 we(0.0f);
    for (int i = 0; i < 3; ++i)
        we += glm::abs(glm::vec3(m[i])) * e[i];
    min = wc - we;
    max = wc + we;
}

}  // namespace engine
