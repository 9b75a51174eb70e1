#pragma once
// Draws its object's MeshFilter mesh with its material.
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
    ENGINE_TYPE(MeshRenderer, Renderer)
  public:
    MeshFilter* filter() const;
    void GetBounds(glm::vec3& min, glm::vec3& max) const override;
};

}  // namespace engine
