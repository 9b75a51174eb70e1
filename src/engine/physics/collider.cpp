/*
 * Ties colliders to the physics world and answers geometric questions about their shapes.
 * ComputePose combines the transform with the virtual shape() into a world pose, and bounds,
 * ClosestPoint and AppendTriangles each work from a fresh one, so they follow the transform
 * directly. Raycast instead tests the body and child slot stored through SetBody, once QueryWorld
 * has run. The registered_ flag is raised on enable and dropped on disable or destruction; it
 * decides whether the world is told of changes and whether a ray can hit.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_REGISTER_TYPE(Collider);

// Meshes compare by pointer, so equal geometry in two allocations counts as different. Fields the
// kind does not use still take part, and floats must match exactly.
bool ColliderShape::operator==(const ColliderShape& o) const {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && height == o.height &&
           direction == o.direction && mesh == o.mesh && meshScale == o.meshScale;
}

Transform* RaycastHit::transform() const {
    auto* c = collider.get();
    return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    auto* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

// OnDisable clears registered_, so a collider that was disabled first is not removed twice. The
// derived part is already gone here, so nothing reached from RemoveCollider may call shape(),
// which is pure virtual at this level.
Collider::~Collider() {
    if (!registered_) return;
    registered_ = false;
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    // ColliderShape has no trigger field, so the world learns of this change through the
    // ShapeChanged notice.
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::OnEnable() {
    // Raised before AddCollider so that code run by that call already sees registered() as true.
    registered_ = true;
    PhysicsWorld::Get().AddCollider(this);
}

void Collider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (registered_)
        if (auto* w = PhysicsWorld::Find()) w->ColliderChanged(this);
}

// Starts at the object itself and climbs, so the nearest body wins. A body that is not registered
// is passed over and the search goes on to the parents.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->registered()) return rb;
    return nullptr;
}

ColliderPose Collider::ComputePose() const {
    ColliderPose pose;
    const Transform* t = transform();
    if (upright()) {
        // The centre is scaled but not rotated: an object at (0, 1, 0) with scale 2 and centre (0,
        // 1, 0) gives (0, 3, 0) however it is turned.
        pose.position = t->position() + localCenter() * t->lossyScale();
        pose.rotation = glm::quat(1, 0, 0, 0);
    } else {
        pose.position = t->TransformPoint(localCenter());
        pose.rotation = t->rotation();
    }
    pose.shape = shape(t->lossyScale());
    return pose;
}

namespace {

glm::vec3 AxisOf(int direction) {
    glm::vec3 a(0.0f);
    // The clamp keeps the index inside the vector, so a direction of 5 means z.
    a[std::clamp(direction, 0, 2)] = 1.0f;
    return a;
}

void CapsuleSegment(const ColliderPose& pose, glm::vec3& a, glm::vec3& b) {
    // The segment joins the centres of the two end caps. Height 2 and radius 0.5 give half = 0.5,
    // and adding a radius at each end restores the full height. A height below twice the radius
    // gives 0, so both ends meet and the capsule acts as a sphere.
    float half = std::max(0.0f, pose.shape.height * 0.5f - pose.shape.radius);
    glm::vec3 axis = pose.rotation * AxisOf(pose.shape.direction);
    a = pose.position - axis * half;
    b = pose.position + axis * half;
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of almost no length would divide by zero below; either end will do as the answer.
    if (len2 <= 1e-12f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Real-Time Collision Detection, 5.1.5.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Rules out the corners and edges before settling on the face. The values d1 to d6 are ab and
    // ac dotted with the offset of p from a, b and c in turn. With a = (0, 0, 0), b = (1, 0, 0), c
    // = (0, 1, 0) and p = (0.5, -1, 0), d1 = 0.5, d3 = -0.5 and vc = -1, so edge ab is chosen and
    // the result is (0.5, 0, 0).
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p projects inside the triangle. Divided by their sum, vb and vc are the weights of b
    // and c, and a gets the rest.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Outward-facing triangles: cross(b - a, c - a) points along `outward`.
void AddTri(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& a, const glm::vec3& b,
            const glm::vec3& c, const glm::vec3& outward) {
    // Vertices are not shared between triangles, so the three new indices simply follow the
    // current vertex count. Swapping b and c reverses the winding when the normal points against
    // outward.
    int base = static_cast<int>(v.size());
    bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.0f;
    v.push_back(a);
    v.push_back(flip ? c : b);
    v.push_back(flip ? b : c);
    idx.insert(idx.end(), {base, base + 1, base + 2});
}

void AddBox(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& c, const glm::quat& r,
            const glm::vec3& he) {
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            int u = (axis + 1) % 3, w = (axis + 2) % 3;
            glm::vec3 corners[4];
            // The sign pairs walk round the edge of the face, so triangles 0-1-2 and 0-2-3 split
            // it along one diagonal. Their winding differs between opposite faces, which AddTri
            // evens out.
            const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 p(0.0f);
                p[axis] = he[axis] * static_cast<float>(sign);
                p[u] = he[u] * su[i];
                p[w] = he[w] * sw[i];
                corners[i] = c + r * p;
            }
            glm::vec3 wn = r * n;
            AddTri(v, idx, corners[0], corners[1], corners[2], wn);
            AddTri(v, idx, corners[0], corners[2], corners[3], wn);
        }
    }
}

// A capsule (or sphere, with a zero segment) as latitude rings around its axis.
void AddCapsule(std::vector<glm::vec3>& v, std::vector<int>& idx, const ColliderPose& pose) {
    constexpr int kSeg = 12, kRings = 4;
    glm::vec3 a = pose.position, b = pose.position;
    if (pose.shape.kind == ColliderShape::Kind::Capsule) CapsuleSegment(pose, a, b);
    glm::vec3 axis = pose.shape.kind == ColliderShape::Kind::Capsule
                         ? pose.rotation * AxisOf(pose.shape.direction)
                         : pose.rotation * glm::vec3(0, 1, 0);
    // The helper vector must not be nearly parallel to the axis, or the cross product would have
    // almost no length to normalise. A y axis therefore uses x as its helper.
    glm::vec3 t1 = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                           : glm::normalize(glm::cross(axis, glm::vec3(1, 0, 0)));
    glm::vec3 t2 = glm::cross(axis, t1);
    float r = pose.shape.radius;
    // Ring k from the bottom pole (0) to the top pole (2 * kRings).
    auto ring = [&](int k, int s) {
        // Latitude runs from -90 degrees at k = 0 through 0 at k = 4 to 90 at k = 8.
        float lat = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / (2.0f * kRings);
        float lon = glm::two_pi<float>() * static_cast<float>(s) / kSeg;
        glm::vec3 centre = k <= kRings ? a : b;
        return centre + axis * (r * std::sin(lat)) +
               (t1 * std::cos(lon) + t2 * std::sin(lon)) * (r * std::cos(lat));
    };
    for (int k = 0; k < 2 * kRings; ++k) {
        for (int s = 0; s < kSeg; ++s) {
            glm::vec3 p00 = ring(k, s), p01 = ring(k, s + 1), p10 = ring(k + 1, s), p11 = ring(k + 1, s + 1);
            glm::vec3 mid = (p00 + p11) * 0.5f;
            glm::vec3 out = mid - ClosestOnSegment(a, b, mid);
            if (glm::dot(out, out) < 1e-12f) out = axis;
            // At a pole the ring shrinks to a point and one triangle of each pair has no area. The
            // distance tests drop it, leaving a fan.
            if (glm::distance(p00, p01) > 1e-6f) AddTri(v, idx, p00, p01, p11, out);
            if (glm::distance(p10, p11) > 1e-6f) AddTri(v, idx, p00, p11, p10, out);
        }
        if (k == kRings - 1 && glm::distance(a, b) > 1e-6f) {
            // Cylinder between the two caps.
            for (int s = 0; s < kSeg; ++s) {
                glm::vec3 p00 = ring(kRings, s), p01 = ring(kRings, s + 1);
                glm::vec3 q00 = p00 + (b - a), q01 = p01 + (b - a);
                glm::vec3 out = (p00 + p01) * 0.5f - a;
                AddTri(v, idx, p00, p01, q01, out);
                AddTri(v, idx, p00, q01, q00, out);
            }
        }
    }
}

}  // namespace

glm::vec3 ClosestPointOnPose(const ColliderPose& pose, const glm::vec3& p) {
    const auto& s = pose.shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // In the box's own frame the nearest point is a clamp on each axis.
            glm::vec3 local = glm::inverse(pose.rotation) * (p - pose.position);
            glm::vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
            // An unchanged point was inside or on the surface. Returning p itself avoids the
            // rounding of a trip through the rotation and back.
            if (clamped == local) return p;
            return pose.position + pose.rotation * clamped;
        }
        case ColliderShape::Kind::Sphere: {
            glm::vec3 d = p - pose.position;
            float len = glm::length(d);
            // This also catches a point at the exact centre, where len is 0 and the division below
            // would fail. For radius 1 and a point 4 away, d is scaled by 0.25.
            if (len <= s.radius) return p;
            return pose.position + d * (s.radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            glm::vec3 a, b;
            CapsuleSegment(pose, a, b);
            // Once the nearest point on the segment is known, the capsule is handled as a sphere
            // around it.
            glm::vec3 q = ClosestOnSegment(a, b, p);
            glm::vec3 d = p - q;
            float len = glm::length(d);
            if (len <= s.radius) return p;
            return q + d * (s.radius / len);
        }
        case ColliderShape::Kind::Mesh: {
            // Without one full triangle there is no surface to measure, so the shape's position
            // stands in.
            if (!s.mesh || s.mesh->indices.size() < 3) return pose.position;
            glm::vec3 best = pose.position;
            float bestD = std::numeric_limits<float>::infinity();
            const auto& m = *s.mesh;
            auto world = [&](int i) {
                return pose.position + pose.rotation * (m.vertices[static_cast<size_t>(i)] * s.meshScale);
            };
            // Visits every triangle, so the cost grows with the mesh. Squared distances are enough
            // for comparing, and on a tie the earlier triangle stays.
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                glm::vec3 q = ClosestOnTriangle(p, world(m.indices[i]), world(m.indices[i + 1]),
                                                world(m.indices[i + 2]));
                float d = glm::dot(q - p, q - p);
                if (d < bestD) {
                    bestD = d;
                    best = q;
                }
            }
            return best;
        }
    }
    return p;
}

bool BoxesOverlap(const ColliderPose& a, const ColliderPose& b) {
    // Separating axes: the three faces of each box and the nine cross products of their edges,
    // in a's frame. The small term keeps nearly parallel edges, whose cross product is almost
    // zero, from splitting boxes that touch.
    constexpr float kParallel = 1e-6f;
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    const glm::vec3 &ea = a.shape.halfExtents, &eb = b.shape.halfExtents;
    float r[3][3], abs[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Matrix columns are the box axes, so r[i][j] is the cosine between axis i of a and
            // axis j of b. The absolute values turn half extents of one box into its reach along
            // an axis of the other.
            r[i][j] = glm::dot(ra[i], rb[j]);
            abs[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const glm::vec3 d = b.position - a.position;
    const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
    // Two aligned unit boxes reach 0.5 + 0.5 along x, so centres 1.2 apart are separated. The
    // comparison is strict, so boxes that just touch overlap.
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * abs[i][0] + eb[1] * abs[i][1] + eb[2] * abs[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        // Combining t with column j of r gives the offset along b's axis j.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ea[0] * abs[0][j] + ea[1] * abs[1][j] + ea[2] * abs[2][j] + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float reach =
                ea[i1] * abs[i2][j] + ea[i2] * abs[i1][j] + eb[j1] * abs[i][j2] + eb[j2] * abs[i][j1];
            // The cross product axis is not normalised. Its length scales the offset and the reach
            // alike, so the comparison still holds.
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reach) return false;
        }
    }
    return true;
}

Bounds Collider::bounds() const {
    ColliderPose pose = ComputePose();
    const auto& s = pose.shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::mat3 m = glm::mat3_cast(pose.rotation);
            glm::vec3 e(0.0f);
            // Here m[j] is box axis j and m[j][i] its world component i. Half extents (2, 1, 1)
            // turned 90 degrees about z give (1, 2, 1).
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    e[i] += std::abs(m[j][i]) * s.halfExtents[j];
            return {pose.position, e};
        }
        case ColliderShape::Kind::Sphere:
            return {pose.position, glm::vec3(s.radius)};
        case ColliderShape::Kind::Capsule: {
            glm::vec3 a, b;
            CapsuleSegment(pose, a, b);
            // Either end may be the lower one on a given axis, hence min and max before the radius
            // is added.
            Bounds out = Bounds::FromMinMax(glm::min(a, b) - s.radius, glm::max(a, b) + s.radius);
            return out;
        }
        case ColliderShape::Kind::Mesh: {
            // With no vertices lo and hi would keep their inverted starting values, so an empty
            // mesh gets a box of zero size.
            if (!s.mesh || s.mesh->vertices.empty()) return {pose.position, glm::vec3(0.0f)};
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (auto& v : s.mesh->vertices) {
                glm::vec3 w = pose.position + pose.rotation * (v * s.meshScale);
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            return Bounds::FromMinMax(lo, hi);
        }
    }
    return {};
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    return ClosestPointOnPose(ComputePose(), point);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    glm::vec3 dir = ray.direction;
    float len = glm::length(dir);
    // The negated comparisons also reject NaN, which fails every ordered test. An infinite
    // maxDistance passes and is capped at kMaxCastDistance below.
    if (!registered_ || !(len > 1e-8f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    // With a unit direction, t is a world distance whatever length the caller's vector had.
    dir /= len;
    QueryWorld();  // brings this collider's pose up to date when queries sync
    const BodyChild* c = ChildOf(body_, childIndex_);
    // Confirms that the stored slot really holds this collider before its shape is tested.
    if (!c || c->collider != this) return false;
    float t = 0.0f;
    glm::vec3 n(0.0f);
    if (!RayChild(*body_, *c, ray.origin, dir, std::min(maxDistance, kMaxCastDistance), t, n)) return false;
    // Nothing is written to hit before this point, so a miss leaves the caller's data as it was.
    hit.distance = t;
    hit.point = ray.origin + dir * t;
    hit.normal = n;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    ColliderPose pose = ComputePose();
    const auto& s = pose.shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            AddBox(vertices, indices, pose.position, pose.rotation, s.halfExtents);
            break;
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
            AddCapsule(vertices, indices, pose);
            break;
        case ColliderShape::Kind::Mesh: {
            if (!s.mesh) break;
            // The output may already hold other colliders' triangles, so mesh indices are shifted:
            // after 8 existing vertices, index 0 becomes 8.
            int base = static_cast<int>(vertices.size());
            for (auto& v : s.mesh->vertices)
                vertices.push_back(pose.position + pose.rotation * (v * s.meshScale));
            // A mirroring scale turns the faces inside out; keep them facing out.
            bool mirrored = s.meshScale.x * s.meshScale.y * s.meshScale.z < 0.0f;
            for (size_t i = 0; i + 2 < s.mesh->indices.size(); i += 3) {
                indices.push_back(base + s.mesh->indices[i]);
                indices.push_back(base + s.mesh->indices[i + (mirrored ? 2 : 1)]);
                indices.push_back(base + s.mesh->indices[i + (mirrored ? 1 : 2)]);
            }
            break;
        }
    }
}

void Collider::Serialize(Archive& a) {
    Super::Serialize(a);
    // Reading goes through a local so that a new value passes through setIsTrigger and the world
    // is notified.
    bool trigger = isTrigger_;
    a("isTrigger", trigger);
    if (a.reading()) setIsTrigger(trigger);
}

}  // namespace engine
