/*
 * Supplies a collider with triangles, either from a named primitive or from vertices and indices
 * given by the caller. The constructor, setPrimitive, SetMesh and Serialize all go through
 * Rebuild, which replaces mesh_; the last three then call ShapeChanged so that a registered
 * collider's world hears of it. Given vertices take precedence over the primitive name. A rebuild
 * allocates new geometry instead of editing the old, so shapes that share the old pointer stay
 * intact and compare as different.
 */
#include "engine/physics/mesh_collider.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshCollider);

namespace {

struct Builder {
    MeshGeometry g;
    // Adds the triangle facing `outward`.
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward) {
        // Only the sign of the dot product matters, so outward need not have unit length.
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
        int base = static_cast<int>(g.vertices.size());
        g.vertices.insert(g.vertices.end(), {a, b, c});
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
    }
    // The corners must go round the edge in order, since the quad is split along the diagonal from
    // a to c.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec3& outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    void Box(const glm::vec3& lo, const glm::vec3& hi) {
        glm::vec3 p[8];
        // Bits 0, 1 and 2 of i pick the high side in x, y and z. Corners 0, 1, 3, 2 therefore go
        // round a face, where 0, 1, 2, 3 would cross it.
        for (int i = 0; i < 8; ++i)
            p[i] = glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        Quad(p[0], p[1], p[3], p[2], {0, 0, -1});
        Quad(p[4], p[5], p[7], p[6], {0, 0, 1});
        Quad(p[0], p[2], p[6], p[4], {-1, 0, 0});
        Quad(p[1], p[3], p[7], p[5], {1, 0, 0});
        Quad(p[0], p[1], p[5], p[4], {0, -1, 0});
        Quad(p[2], p[3], p[7], p[6], {0, 1, 0});
    }
};

}  // namespace

// An unknown name gives null, which Serialize uses to report it. The steps argument affects only
// Stairs.
std::shared_ptr<const MeshGeometry> MeshCollider::Primitive(const std::string& name, int steps) {
    Builder b;
    if (name == "Cube") {
        b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
    } else if (name == "Plane") {
        b.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    } else if (name == "Quad") {
        b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    } else if (name == "Ramp") {
        // Rises from the -z edge (height 0) to the +z edge (height 1).
        glm::vec3 b0{-0.5f, -0.5f, -0.5f}, b1{0.5f, -0.5f, -0.5f}, b2{0.5f, -0.5f, 0.5f},
            b3{-0.5f, -0.5f, 0.5f};
        glm::vec3 t2{0.5f, 0.5f, 0.5f}, t3{-0.5f, 0.5f, 0.5f};
        b.Quad(b0, b1, b2, b3, {0, -1, 0});
        b.Quad(b3, b2, t2, t3, {0, 0, 1});
        // The slope climbs toward +z, so its outer side faces up and back toward -z.
        b.Quad(b0, b1, t2, t3, {0, 1, -1});
        b.Tri(b0, b3, t3, {-1, 0, 0});
        b.Tri(b1, b2, t2, {1, 0, 0});
    } else if (name == "Stairs") {
        // At least one step, which also keeps the divisions below from dividing by zero.
        int n = std::max(1, steps);
        for (int i = 0; i < n; ++i) {
            // Each box runs on to the back edge and down to the base, so the boxes overlap. With 4
            // steps, box 1 starts at z = -0.25 and its top is at y = 0.
            float z0 = -0.5f + static_cast<float>(i) / static_cast<float>(n);
            float top = -0.5f + static_cast<float>(i + 1) / static_cast<float>(n);
            b.Box({-0.5f, -0.5f, z0}, {0.5f, top, 0.5f});
        }
    } else {
        return nullptr;
    }
    return std::make_shared<const MeshGeometry>(std::move(b.g));
}

MeshCollider::MeshCollider() {
    Rebuild();
}

void MeshCollider::setPrimitive(const std::string& name) {
    primitive_ = name;
    // Rebuild prefers stored vertices, so leaving them here would hide the new primitive.
    vertices_.clear();
    indices_.clear();
    Rebuild();
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    // With the name cleared, passing no vertices gives an empty mesh and not the former primitive.
    primitive_.clear();
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Rebuild();
    ShapeChanged();
}

void MeshCollider::Rebuild() {
    if (!vertices_.empty()) {
        auto g = std::make_shared<MeshGeometry>();
        g->vertices = vertices_;
        // A triangle with any index out of range is dropped whole, as are one or two indices left
        // at the end. Code that reads mesh_ can then index its vertices without checking.
        for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k)
                ok = ok && indices_[i + k] >= 0 && indices_[i + k] < static_cast<int>(vertices_.size());
            if (ok)
                g->indices.insert(g->indices.end(), indices_.begin() + static_cast<long>(i),
                                  indices_.begin() + static_cast<long>(i) + 3);
        }
        mesh_ = std::move(g);
        return;
    }
    mesh_ = primitive_.empty() ? nullptr : Primitive(primitive_, steps_);
    // An empty or unknown name still yields a mesh with no triangles, so mesh_ is not null after a
    // rebuild.
    if (!mesh_) mesh_ = std::make_shared<const MeshGeometry>();
}

ColliderShape MeshCollider::shape(const glm::vec3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    // The scale travels with the shape and is not baked into the shared vertices, so a change of
    // scale needs no rebuild.
    s.meshScale = lossyScale;
    return s;
}

void MeshCollider::Serialize(Archive& a) {
    Super::Serialize(a);
    a("primitive", primitive_);
    a("steps", steps_);
    a("vertices", vertices_);
    a("indices", indices_);
    if (!a.reading()) return;
    // Builds the primitive just to learn whether the name is known; the result is discarded.
    if (vertices_.empty() && !primitive_.empty() && !Primitive(primitive_))
        a.AddError(a.path() + "/primitive", "unknown primitive \"" + primitive_ + "\"");
    if (indices_.size() % 3 != 0) a.AddError(a.path() + "/indices", "expected three indices per triangle");
    // Stops at the first bad index, so a broken list adds one such error. Loading carries on, and
    // Rebuild leaves out the triangles concerned.
    for (size_t i = 0; i < indices_.size(); ++i)
        if (indices_[i] < 0 || indices_[i] >= static_cast<int>(vertices_.size())) {
            a.AddError(a.path() + "/indices/" + std::to_string(i), "index out of range");
            break;
        }
    Rebuild();
    ShapeChanged();
}

}  // namespace engine
