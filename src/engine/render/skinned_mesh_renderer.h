#pragma once
// A stand-in for a skinned mesh with blend shapes: a mesh renderer whose shapes are simple
// morph targets of its mesh (each vertex scaled and then offset in the object's space). A shape
// weight of 0 draws the mesh as it is, 100 the target; weights in between blend linearly and
// several shapes add up. The morphed copy is rebuilt only when a weight changes.
//
//   {"type": "SkinnedMeshRenderer", "material": "...",
//    "blendShapes": [{"name": "Shrink", "scale": [1, 0.05, 1], "offset": [0, -0.45, 0]}]}
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
    ENGINE_TYPE(SkinnedMeshRenderer, MeshRenderer)
  public:
    struct BlendShape {
        std::string name;
        glm::vec3 scale{1.0f};
        glm::vec3 offset{0.0f};
        void Serialize(Archive& a);
    };

    std::vector<BlendShape> blendShapes;

    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // False (and logged once) for an index without a shape. Weights are clamped to 0..100.
    bool SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    void Serialize(Archive& a) override;

  private:
    void Rebuild();

    std::vector<float> weights_;
    std::shared_ptr<const Mesh> base_;
    std::shared_ptr<Mesh> morphed_;
    bool warned_ = false;
};

}  // namespace engine
