#pragma once
// Static triangle geometry. The mesh comes from a primitive ("Cube", "Plane", "Quad", "Ramp",
// "Stairs") or from explicit vertices and indices. On a dynamic rigid body it stays static.
#include <string>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
    ENGINE_TYPE(MeshCollider, Collider)
  public:
    const std::string& primitive() const { return primitive_; }
    void setPrimitive(const std::string& name);
    // Replaces the mesh with the given triangles (object space).
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::shared_ptr<const MeshGeometry>& mesh() const { return mesh_; }

    ColliderShape shape(const glm::vec3& lossyScale) const override;
    void Serialize(Archive& a) override;

    // Geometry of a named primitive in object space, or null for an unknown name. "Stairs" has
    // `steps` steps over a unit cube rising along +z.
    static std::shared_ptr<const MeshGeometry> Primitive(const std::string& name, int steps = 8);

    MeshCollider();

  private:
    void Rebuild();
    std::string primitive_ = "Cube";
    int steps_ = 8;
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
    std::shared_ptr<const MeshGeometry> mesh_;
};

}  // namespace engine
