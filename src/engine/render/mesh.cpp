/*
 * Builds the six primitive meshes and provides bounds, winding and name helpers. Flat shapes are
 * assembled from AddQuad or a grid, round ones by sweeping a profile with AddRevolution. The
 * builders need not care about winding, because Primitive runs OrientTriangles on the result, then
 * computes bounds and caches the mesh. Callers share that cached mesh as const.
 */
#include "engine/render/mesh.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Atomic, so meshes created on different threads still get different ids.
std::atomic<uint64_t> g_nextMeshId{1};

// The right and up vectors are half extents, so the quad spans twice their length. Each quad
// appends its own four vertices, which keeps normals flat and edges hard where faces meet.
void AddQuad(Mesh& m, glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec3 normal) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 c[4] = {center - right - up, center + right - up, center + right + up, center - right + up};
    glm::vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(c[i]);
        m.normals.push_back(normal);
        m.uv.push_back(t[i]);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n = axes[a] * s;
            // The other two axes span the face: for X these are Y and Z. They do not flip for the
            // negative side, so one face of each pair starts with the wrong winding and
            // OrientTriangles swaps it.
            glm::vec3 u = axes[(a + 1) % 3] * 0.5f;
            glm::vec3 v = axes[(a + 2) % 3] * 0.5f;
            AddQuad(*m, n * 0.5f, u, v, n);
        }
    // Lightmap layout: face f in cell (f % 3, f / 3), inset so that filtering never reaches the
    // neighbouring face.
    constexpr float kInset = 0.1f;
    // Relies on AddQuad adding four vertices per face. Face 4 (+Z) has column 1 and row 1, so its
    // corner (0, 0) is inset to (0.1, 0.1) and lands at (1.1 / 3, 1.1 / 2), about (0.367, 0.55).
    for (size_t i = 0; i < m->uv.size(); ++i) {
        auto face = static_cast<float>(i / 4);
        float col = std::fmod(face, 3.0f), row = std::floor(face / 3.0f);
        glm::vec2 t = glm::vec2(kInset) + m->uv[i] * (1.0f - 2.0f * kInset);
        m->uv2.push_back({(col + t.x) / 3.0f, (row + t.y) / 2.0f});
    }
    return m;
}

// A surface of revolution around Y from a profile of (radius, y, normal-in-profile) points.
struct ProfilePoint {
    float r, y;
    glm::vec2 n;  // (radial, vertical)
    float v;      // texture v
};
// Sweeps each profile point into a ring and joins neighbouring rings with two triangles per
// segment. A ring has segments + 1 vertices: the first and last share a position but carry u = 0
// and u = 1, so the texture does not run backwards across the seam.
void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < profile.size(); ++i)
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            float cs = std::cos(a), sn = std::sin(a);
            auto& p = profile[i];
            m.vertices.push_back({p.r * cs, p.y, p.r * sn});
            glm::vec3 n(p.n.x * cs, p.n.y, p.n.x * sn);
            // A zero normal cannot be normalised, so it falls back to straight up.
            m.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0));
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments), p.v});
        }
    auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // Corners a and b lie on ring i, c and d on the next. With 24 segments a row is 25
            // long, so ring 1, segment 2 gives a = 27, b = 28, c = 52 and d = 53 past the base.
            uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d})
                m.indices.push_back(k);
        }
}

std::shared_ptr<Mesh> Sphere() {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    std::vector<ProfilePoint> p;
    const int rings = 16;
    // 16 steps give 17 rings from the bottom pole to the top; the end rings have a radius of
    // practically zero.
    for (int i = 0; i <= rings; ++i) {
        float t = glm::pi<float>() * static_cast<float>(i) / rings;  // 0 at the bottom
        float r = std::sin(t), y = -std::cos(t);
        p.push_back({0.5f * r, 0.5f * y, {r, y}, static_cast<float>(i) / rings});
    }
    AddRevolution(*m, p, 24);
    return m;
}

// Two half spheres are centred at y = -0.5 and y = 0.5. No wall is added explicitly: the two
// equator rings are neighbours in the profile, so AddRevolution joins them, with v running from
// 0.25 to 0.75 between them.
std::shared_ptr<Mesh> Capsule() {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    std::vector<ProfilePoint> p;
    const int cap = 8;
    for (int i = 0; i <= cap; ++i) {
        float t = glm::half_pi<float>() * static_cast<float>(i) / cap;
        float r = std::sin(t), y = -std::cos(t);
        p.push_back({0.5f * r, -0.5f + 0.5f * y, {r, y}, 0.25f * static_cast<float>(i) / cap});
    }
    for (int i = 0; i <= cap; ++i) {
        float t = glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(i) / cap;
        float r = std::sin(t), y = -std::cos(t);
        p.push_back({0.5f * r, 0.5f + 0.5f * y, {r, y}, 0.75f + 0.25f * static_cast<float>(i) / cap});
    }
    AddRevolution(*m, p, 24);
    return m;
}

std::shared_ptr<Mesh> Cylinder() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // Side, top and bottom are separate sweeps, so the rims have their own vertices for each
    // normal and stay sharp.
    AddRevolution(*m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, 24);
    AddRevolution(*m, {{0.0f, 1.0f, {0, 1}, 0.0f}, {0.5f, 1.0f, {0, 1}, 1.0f}}, 24);
    AddRevolution(*m, {{0.5f, -1.0f, {0, -1}, 0.0f}, {0.0f, -1.0f, {0, -1}, 1.0f}}, 24);
    return m;
}

std::shared_ptr<Mesh> Plane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            m->vertices.push_back({-5.0f + static_cast<float>(x), 0.0f, -5.0f + static_cast<float>(z)});
            m->normals.push_back({0, 1, 0});
            m->uv.push_back({static_cast<float>(x) / n, static_cast<float>(z) / n});
        }
    for (uint32_t z = 0; z < n; ++z)
        for (uint32_t x = 0; x < n; ++x) {
            // Rows are n + 1 = 11 vertices long: cell x = 2, z = 1 has a = 13, b = 14, c = 24 and
            // d = 25.
            uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            for (uint32_t k : {a, b, c, b, d, c})
                m->indices.push_back(k);
        }
    return m;
}

std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    AddQuad(*m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

// Not called when the vertices change, so whoever edits them must call it. An empty mesh gets a
// zero box at the origin.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices.front();
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

void Mesh::OrientTriangles() {
    // The renderer mirrors Z into GL's right-handed space; a triangle faces along its normal when
    // its edge cross product points against that normal here.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        // Only the sign of the dot product matters, so the sum needs no normalising. Every indexed
        // vertex must have a normal.
        glm::vec3 n = normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
        // For the Quad's first triangle the cross product is (0, 0, 1) and the normals sum to (0,
        // 0, -3), giving -3, so its order stays. A zero-area triangle gives 0 and is also kept.
        if (glm::dot(glm::cross(b - a, c - a), n) > 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Indexed by the enum value, so a new PrimitiveType needs a larger array as well as a case
    // below.
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    static std::mutex mutex;
    // Held through the build, so two threads asking at once cannot both build the same shape.
    std::lock_guard lock(mutex);
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) {
        std::shared_ptr<Mesh> m;
        switch (type) {
            case PrimitiveType::Cube:
                m = Cube();
                break;
            case PrimitiveType::Sphere:
                m = Sphere();
                break;
            case PrimitiveType::Capsule:
                m = Capsule();
                break;
            case PrimitiveType::Cylinder:
                m = Cylinder();
                break;
            case PrimitiveType::Plane:
                m = Plane();
                break;
            case PrimitiveType::Quad:
                m = Quad();
                break;
        }
        // The cube has filled its own second set by now; the other shapes get a copy of their
        // first.
        if (m->uv2.empty()) m->uv2 = m->uv;
        m->OrientTriangles();
        m->RecalculateBounds();
        slot = m;
    }
    return slot;
}

std::optional<PrimitiveType> Mesh::PrimitiveFromName(const std::string& name) {
    std::string n;
    for (char c : name)
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The match ignores case but is otherwise exact: "Cube" works, while " cube" gives no value.
    if (n == "cube") return PrimitiveType::Cube;
    if (n == "sphere") return PrimitiveType::Sphere;
    if (n == "capsule") return PrimitiveType::Capsule;
    if (n == "cylinder") return PrimitiveType::Cylinder;
    if (n == "plane") return PrimitiveType::Plane;
    if (n == "quad") return PrimitiveType::Quad;
    return std::nullopt;
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "cube";
        case PrimitiveType::Sphere:
            return "sphere";
        case PrimitiveType::Capsule:
            return "capsule";
        case PrimitiveType::Cylinder:
            return "cylinder";
        case PrimitiveType::Plane:
            return "plane";
        case PrimitiveType::Quad:
            return "quad";
    }
    // Reached only by a value outside the enum, so the caller still gets a valid string.
    return "cube";
}

}  // namespace engine
