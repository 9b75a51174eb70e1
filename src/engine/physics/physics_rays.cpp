// The one ray path: every ray (the Physics facade, Collider::Raycast, the character controller's
// probes) goes through RayChild. Boxes, spheres and capsules are solved in closed form, exact to
// the declared size (Bullet's box keeps a rounded margin and its convex cast costs several times
// more); meshes go to Bullet's triangle tree. The closed forms are checked against Bullet in
// tests/engine/physics/physics_ray_reference_test.cpp.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Clips the ray against the three pairs of faces in the box's own frame and keeps the latest entry
// and the earliest exit. With half extents of 1, a local start at x = -5 and direction +x, the x
// faces give entry 4 and exit 6, so t is 4 and the local normal is -x. The direction must have
// unit length for t to be a distance.
bool RayBox(const ColliderPose& p, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    glm::quat inv = glm::conjugate(p.rotation);
    glm::vec3 lo = inv * (o - p.position), ld = inv * d;
    const glm::vec3& he = p.shape.halfExtents;
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless its start
        // already lies between them.
        if (std::abs(ld[k]) < 1e-12f) {
            if (std::abs(lo[k]) > he[k]) return false;
            continue;
        }
        float inv = 1.0f / ld[k];
        float t1 = (-he[k] - lo[k]) * inv, t2 = (he[k] - lo[k]) * inv;
        float enter = std::min(t1, t2), exit = std::max(t1, t2);
        if (enter > tmin) {
            tmin = enter;
            axis = k;
            sign = ld[k] > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, exit);
    }
    // Either the three intervals share no stretch of the ray, or that stretch lies wholly behind
    // the start.
    if (tmax < std::max(tmin, 0.0f)) return false;
    // A start inside or on the surface reports distance 0 and a normal facing back along the ray,
    // since there is no entry face to take one from.
    if (tmin <= 0.0f || axis < 0) {
        t = 0.0f;
        n = -d;
        return true;
    }
    t = tmin;
    glm::vec3 ln(0.0f);
    ln[axis] = sign;
    n = p.rotation * ln;
    return true;
}

// Solves the quadratic for a unit direction, where the leading coefficient is 1 and b is half the
// linear one. From x = -3 along +x towards a unit sphere at the origin, b is -3, cc is 8 and disc
// is 1, which gives t = 2.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    glm::vec3 m = o - c;
    float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) {
        t = 0.0f;
        n = -d;
        return true;
    }
    // The start is outside by now, so a positive b means the ray is moving away from the centre.
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    n = glm::normalize(o + d * t - c);
    return true;
}

bool RayCapsule(const ColliderPose& p, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    glm::vec3 axis(0.0f);
    axis[std::clamp(p.shape.direction, 0, 2)] = 1.0f;
    axis = p.rotation * axis;
    // Half the distance between the cap centres: height 2 with radius 0.5 gives 0.5. A height
    // below two radii gives 0, which leaves a plain sphere.
    float half = std::max(0.0f, p.shape.height * 0.5f - p.shape.radius);
    float r = p.shape.radius;
    glm::vec3 a = p.position - axis * half;
    float len = 2.0f * half;
    bool any = false;
    float best = kInf;
    auto take = [&](float tt, const glm::vec3& nn) {
        if (tt < best) {
            best = tt;
            n = nn;
            any = true;
        }
    };
    float ts;
    glm::vec3 ns;
    if (RaySphere(a, r, o, d, ts, ns)) take(ts, ns);
    if (RaySphere(a + axis * len, r, o, d, ts, ns)) take(ts, ns);
    // The start is inside an end sphere and nothing can be nearer, so the side wall need not be
    // tried.
    if (any && best == 0.0f) {
        t = 0.0f;
        return true;
    }
    glm::vec3 m = o - a;
    // Removing the part along the axis turns the side wall into a circle in the plane across it;
    // A, B and C are the quadratic for that circle.
    glm::vec3 md = m - axis * glm::dot(m, axis), dd = d - axis * glm::dot(d, axis);
    float A = glm::dot(dd, dd), B = glm::dot(md, dd), C = glm::dot(md, md) - r * r;
    float y0 = glm::dot(m, axis);
    // Catches a start in the middle of the capsule that lies in neither end sphere.
    if (C <= 0.0f && y0 >= 0.0f && y0 <= len) {
        t = 0.0f;
        n = -d;
        return true;
    }
    // A ray along the axis can only enter through a cap, which was tested above, and dividing by A
    // would blow up.
    if (A > 1e-12f) {
        float disc = B * B - A * C;
        if (disc >= 0.0f) {
            float tc = (-B - std::sqrt(disc)) / A;
            float y = glm::dot(m + d * tc, axis);
            // A crossing beyond either end lies on the endless cylinder but not on the capsule;
            // the end spheres cover that part.
            if (tc >= 0.0f && y >= 0.0f && y <= len) take(tc, glm::normalize(md + dd * tc));
        }
    }
    if (!any) return false;
    t = best;
    return true;
}

// A triangle mesh is a surface, not a solid: from inside a closed one the ray meets its far side.
bool RayMesh(btCollisionObject& o, const glm::vec3& origin, const glm::vec3& d, float maxT, float& t,
             glm::vec3& n) {
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(maxT > 0.0f)) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + d * maxT);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &o, o.getCollisionShape(),
                                    o.getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    // The fraction runs from 0 at the start to 1 at maxT: 0.25 of a ray of length 40 is a distance
    // of 10.
    t = cb.m_closestHitFraction * maxT;
    n = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    return true;
}

// Walks the broadphase trees along the ray, nearest boxes first.
struct RayWalker {
    const QueryFilter& f;
    glm::vec3 origin, dir;
    float maxT;
    bool all;
    btVector3 from;
    btVector3 invDir;
    unsigned int signs[3];
    struct Found {
        const BodyChild* child;
        float t;
        glm::vec3 normal;
    };
    std::vector<Found>& hits;
    Found best{nullptr, 0.0f, glm::vec3(0.0f)};

    RayWalker(const QueryFilter& f, const glm::vec3& o, const glm::vec3& d, float maxT, bool all,
              std::vector<Found>& hits)
        : f(f), origin(o), dir(d), maxT(maxT), all(all), from(ToBt(o)), hits(hits) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse, because an infinity could turn into NaN
            // when multiplied by a zero offset.
            invDir[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
            signs[i] = invDir[i] < 0.0;
        }
        // The caller's list is reused between casts, so hits of the previous one must go.
        hits.clear();
    }
    // Farther than this, nothing can be reported any more.
    float limit() const { return all || !best.child ? maxT : best.t; }
    // Where the ray enters a box (negative when it starts inside), if it does before the limit.
    bool Enters(const btDbvtNode* n, btScalar& t) const {
        btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
        return btRayAabb2(from, invDir, signs, bounds, t, 0, limit());
    }
    void Visit(const btDbvtNode* leaf) {
        auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!b) return;
        for (auto& c : b->children) {
            if (!f.Passes(c)) continue;
            float t = 0.0f;
            glm::vec3 n(0.0f);
            if (!RayChild(*b, c, origin, dir, maxT, t, n)) continue;
            if (all) {
                hits.push_back({&c, t, n});
            } else if (!best.child || t < best.t ||
                       (t == best.t && c.collider->instanceId() < best.child->collider->instanceId())) {
                // On equal distances the lower instance id wins: a start inside two overlapping
                // boxes, both at 0, gives the same collider in either visiting order.
                best = {&c, t, n};
            }
        }
    }
    // Depth first, the nearer child first; a box is dropped when a nearer hit was found after it
    // was queued (Bullet's own ray walk visits every box along the whole ray).
    void Walk(const btDbvt& tree) {
        if (!tree.m_root) return;
        struct Item {
            const btDbvtNode* node;
            btScalar t;
        };
        // Never deeper than the tree: grown (rarely) by hand to keep the loop free of calls.
        thread_local std::vector<Item> stack(64);
        // The used part of the stack ends at top, not at the vector's size, so entries left by an
        // earlier walk are overwritten and not read.
        size_t top = 0;
        auto push = [&](const btDbvtNode* node, btScalar t) {
            if (top == stack.size()) stack.resize(stack.size() * 2);
            stack[top++] = {node, t};
        };
        btScalar t = 0;
        if (Enters(tree.m_root, t)) push(tree.m_root, t);
        while (top > 0) {
            Item it = stack[--top];
            if (it.t > limit()) continue;
            const btDbvtNode* n = it.node;
            if (n->isleaf()) {
                Visit(n);
                continue;
            }
            btScalar t0 = 0, t1 = 0;
            bool h0 = Enters(n->childs[0], t0), h1 = Enters(n->childs[1], t1);
            if (h0 && h1) {
                bool firstNear = t0 <= t1;
                // The farther child goes in first so that the nearer one is popped next. With
                // entries at 2 and 5, a hit at 4 in the nearer child gets the farther one dropped
                // by the limit test above.
                push(n->childs[firstNear ? 1 : 0], firstNear ? t1 : t0);
                push(n->childs[firstNear ? 0 : 1], firstNear ? t0 : t1);
            } else if (h0) {
                push(n->childs[0], t0);
            } else if (h1) {
                push(n->childs[1], t1);
            }
        }
    }
};

}  // namespace

// Expects a unit direction. The closed forms know nothing of maxDistance, hence the comparison at
// the end; t and normal may be written even when the result is false, so they count only on true.
bool RayChild(const PhysicsBody& b, const BodyChild& c, const glm::vec3& origin, const glm::vec3& dir,
              float maxDistance, float& t, glm::vec3& normal) {
    bool hit = false;
    switch (c.pose.shape.kind) {
        case ColliderShape::Kind::Box:
            hit = RayBox(c.pose, origin, dir, t, normal);
            break;
        case ColliderShape::Kind::Sphere:
            hit = RaySphere(c.pose.position, c.pose.shape.radius, origin, dir, t, normal);
            break;
        case ColliderShape::Kind::Capsule:
            hit = RayCapsule(c.pose, origin, dir, t, normal);
            break;
        case ColliderShape::Kind::Mesh:
            hit = b.object && RayMesh(*b.object, origin, dir, maxDistance, t, normal);
            break;
    }
    return hit && t <= maxDistance;
}

int CastRay(PhysicsWorld::Impl& w, const QueryFilter& f, const glm::vec3& origin, glm::vec3 dir,
            float maxDistance, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    float len = glm::length(dir);
    // The negated comparisons also refuse NaN. An infinite maxDistance passes here and is capped
    // when the walker is made.
    if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return 0;
    dir /= len;
    thread_local std::vector<RayWalker::Found> found;
    RayWalker walker(f, origin, dir, std::min(maxDistance, kMaxCastDistance), all, found);
    walker.Walk(w.broadphase.m_sets[btDbvtBroadphase::FIXED_SET]);
    // The same walker goes on, so a hit from the fixed tree already shortens the search through
    // the dynamic one.
    walker.Walk(w.broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET]);
    auto emit = [&](const RayWalker::Found& h) {
        RaycastHit r;
        r.distance = h.t;
        r.point = origin + dir * h.t;
        r.normal = h.normal;
        r.collider = h.child->collider;
        out.push_back(r);
    };
    if (!all) {
        if (walker.best.child) emit(walker.best);
        return static_cast<int>(out.size());
    }
    for (auto& h : found)
        emit(h);
    // Hits arrive in tree order, which says nothing reliable about distance.
    SortHits(out);
    return static_cast<int>(out.size());
}

// Nearest first; equal distances fall back to the instance id, so the order does not depend on how
// the trees were built.
void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
}

}  // namespace engine
