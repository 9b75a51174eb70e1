/*
 * Turns the physics world's colliders into coloured line segments. AppendColliders picks a colour
 * for each collider and passes its pose to Wire, which draws according to the shape's kind and
 * uses Circle for round parts. Poses are computed from the transforms on each call, so nothing is
 * cached between calls. Lines are added to the caller's list without clearing it.
 */
#include "engine/physics/debug_draw.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Each call uses this count whatever the arc: a full circle steps by 22.5 degrees, a half circle
// by 11.25.
constexpr int kCircleSegments = 16;

// Expects u and v to be perpendicular unit vectors. Angle 0 lies on u and a quarter turn on v, so
// an arc from 0 to pi bulges toward v.
void Circle(std::vector<DebugLine>& out, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, float r,
            const glm::vec4& col, float from = 0.0f, float to = glm::two_pi<float>()) {
    glm::vec3 prev = c + (u * std::cos(from) + v * std::sin(from)) * r;
    for (int i = 1; i <= kCircleSegments; ++i) {
        float a = from + (to - from) * static_cast<float>(i) / kCircleSegments;
        glm::vec3 p = c + (u * std::cos(a) + v * std::sin(a)) * r;
        out.push_back({prev, p, col});
        prev = p;
    }
}

void Wire(std::vector<DebugLine>& out, const ColliderPose& pose, const glm::vec4& col) {
    const auto& s = pose.shape;
    const glm::quat& q = pose.rotation;
    glm::vec3 x = q * glm::vec3(1, 0, 0), y = q * glm::vec3(0, 1, 0), z = q * glm::vec3(0, 0, 1);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 corner[8];
            // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
            // +x, -y, +z.
            for (int i = 0; i < 8; ++i)
                corner[i] = pose.position + x * (i & 1 ? s.halfExtents.x : -s.halfExtents.x) +
                            y * (i & 2 ? s.halfExtents.y : -s.halfExtents.y) +
                            z * (i & 4 ? s.halfExtents.z : -s.halfExtents.z);
            // An edge joins corners that differ in one bit. Starting only where that bit is clear
            // draws each of the 12 edges once.
            for (int i = 0; i < 8; ++i)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(i & bit)) out.push_back({corner[i], corner[i | bit], col});
            break;
        }
        case ColliderShape::Kind::Sphere:
            Circle(out, pose.position, x, y, s.radius, col);
            Circle(out, pose.position, y, z, s.radius, col);
            Circle(out, pose.position, z, x, s.radius, col);
            break;
        case ColliderShape::Kind::Capsule: {
            glm::vec3 axes[3] = {x, y, z};
            // The other two axes follow in cyclic order, so direction 1 gives a = y, u = z and v =
            // x.
            glm::vec3 a = axes[s.direction], u = axes[(s.direction + 1) % 3], v = axes[(s.direction + 2) % 3];
            float half = std::max(0.0f, s.height * 0.5f - s.radius);
            glm::vec3 top = pose.position + a * half, bottom = pose.position - a * half;
            Circle(out, top, u, v, s.radius, col);
            Circle(out, bottom, u, v, s.radius, col);
            for (glm::vec3 side : {u, -u, v, -v})
                out.push_back({bottom + side * s.radius, top + side * s.radius, col});
            // The arc is measured from u toward a, so 0 to pi domes over the top end and pi to two
            // pi hangs below the bottom one.
            Circle(out, top, u, a, s.radius, col, 0.0f, glm::pi<float>());
            Circle(out, top, v, a, s.radius, col, 0.0f, glm::pi<float>());
            Circle(out, bottom, u, a, s.radius, col, glm::pi<float>(), glm::two_pi<float>());
            Circle(out, bottom, v, a, s.radius, col, glm::pi<float>(), glm::two_pi<float>());
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.mesh) break;
            auto w = [&](int i) {
                return pose.position + q * (s.mesh->vertices[static_cast<size_t>(i)] * s.meshScale);
            };
            // Triangles are outlined one by one, so an edge shared by two of them is drawn twice.
            for (size_t i = 0; i + 2 < s.mesh->indices.size(); i += 3) {
                glm::vec3 p0 = w(s.mesh->indices[i]), p1 = w(s.mesh->indices[i + 1]),
                          p2 = w(s.mesh->indices[i + 2]);
                out.push_back({p0, p1, col});
                out.push_back({p1, p2, col});
                out.push_back({p2, p0, col});
            }
            break;
        }
    }
}

}  // namespace

void DebugDraw::AppendColliders(std::vector<DebugLine>& out) {
    auto* world = PhysicsWorld::Find();
    if (!world) return;
    for (auto* c : world->colliders()) {
        glm::vec4 col = kStatic;
        // The order sets the priority: a controller keeps its colour even as a trigger, and a
        // trigger keeps its colour even under a rigid body.
        if (dynamic_cast<CharacterController*>(c))
            col = kController;
        else if (c->isTrigger())
            col = kTrigger;
        else if (c->attachedRigidbody())
            col = kRigidbody;
        Wire(out, c->ComputePose(), col);
    }
}

std::vector<DebugLine> DebugDraw::Colliders() {
    std::vector<DebugLine> out;
    AppendColliders(out);
    return out;
}

}  // namespace engine
