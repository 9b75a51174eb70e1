#pragma once
// Which mesh a mesh renderer draws: a primitive by name ("cube", "sphere", "capsule",
// "cylinder", "plane", "quad") or a mesh made in code.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_TYPE(MeshFilter, Component)
  public:
    std::shared_ptr<const Mesh> mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> m) { mesh_ = std::move(m); }
    void setPrimitive(PrimitiveType type);
    void Serialize(Archive& a) override;

  private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
