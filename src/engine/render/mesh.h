#pragma once
// Triangle meshes: positions, normals, two UV sets (the second for lightmaps) and indices.
// The primitives match the usual unit shapes: cube 1 m, sphere 1 m across, capsule and cylinder
// 2 m tall and 1 m across, plane 10 m on XZ facing up, quad 1 m on XY facing -Z.
// The cube's second UV set lays its six faces apart on a grid of 3 x 2 cells (+X, -X, +Y in the
// bottom row, -Y, +Z, -Z above), each inset in its cell, so a lightmap chart of a box is 3:2 and
// its faces never share texels; the other primitives reuse their first set.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
  public:
    Mesh();
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec2> uv2;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    void RecalculateBounds();
    // Orders every triangle so that its front faces along its vertex normals.
    void OrientTriangles();
    // Call after changing the arrays so the renderer uploads again.
    void MarkChanged() { ++version_; }
    uint64_t id() const { return id_; }
    unsigned version() const { return version_; }

    // Shared, built once per run.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static std::optional<PrimitiveType> PrimitiveFromName(const std::string& name);
    static const char* PrimitiveName(PrimitiveType type);

  private:
    uint64_t id_;
    unsigned version_ = 1;
};

}  // namespace engine
