// The Physics facade: queries over the Bullet world with layer masks and trigger policies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kMaxCast = 1e5f;

PhysicsWorld::Impl& W() {
    auto& im = PhysicsWorld::Get().impl();
    if (im.autoSync) im.Sync();
    return im;
}

QueryFilter MakeFilter(PhysicsWorld::Impl& w, uint32_t mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.layerMask = mask;
    f.hitTriggers = w.hitTriggers(q);
    return f;
}

const BodyChild* ChildFromShapeInfo(const PhysicsBody* b, const btCollisionWorld::LocalShapeInfo* info) {
    if (!b) return nullptr;
    if (b->children.size() == 1) return &b->children[0];
    return ChildOf(b, info ? info->m_triangleIndex : -1);
}

bool Normalise(glm::vec3& dir) {
    float len = glm::length(dir);
    if (!(len > 1e-8f) || !std::isfinite(len)) return false;
    dir /= len;
    return true;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
}

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& f;
    glm::vec3 dir;
    float length;
    bool all;
    const std::vector<const Collider*>& skip;
    std::map<const BodyChild*, RaycastHit> hits;
    SweepCollector(const QueryFilter& f, const glm::vec3& dir, float length, bool all,
                   const std::vector<const Collider*>& skip)
        : f(f), dir(dir), length(length), all(all), skip(skip) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(p->m_clientObject));
        return b && f.PassesBody(*b);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = BodyOf(r.m_hitCollisionObject);
        const BodyChild* c = ChildFromShapeInfo(b, r.m_localShapeInfo);
        if (!c || !f.Passes(*c)) return m_closestHitFraction;
        if (std::find(skip.begin(), skip.end(), c->collider) != skip.end()) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.distance = r.m_hitFraction * length;
        h.point = ToGlm(r.m_hitPointLocal);
        h.normal = glm::normalize(ToGlm(n));
        if (glm::dot(h.normal, dir) > 0.0f) h.normal = -h.normal;
        h.collider = c->collider;
        auto [it, inserted] = hits.try_emplace(c, h);
        if (!inserted && h.distance < it->second.distance) it->second = h;
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

struct ContactCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* candidate;
    std::vector<int> children;  // child indices touched (-1 for a leaf)
    explicit ContactCollector(const btCollisionObject* c) : candidate(c) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        int idx = w0->getCollisionObject() == candidate ? index0 : index1;
        (void)w1;
        if (std::find(children.begin(), children.end(), idx) == children.end()) children.push_back(idx);
        return 0;
    }
};

}  // namespace

// --- shared helpers (also used by the character controller) --------------------------------

void QueryOverlap(PhysicsWorld::Impl& w, const ColliderPose& probe, const QueryFilter& f,
                  std::vector<const BodyChild*>& out) {
    out.clear();
    thread_local std::vector<PhysicsBody*> cands;
    glm::vec3 lo, hi;
    const auto& s = probe.shape;
    if (s.kind == ColliderShape::Kind::Sphere) {
        lo = probe.position - s.radius;
        hi = probe.position + s.radius;
    } else {
        glm::mat3 m = glm::mat3_cast(probe.rotation);
        glm::vec3 e(0.0f);
        glm::vec3 he = s.kind == ColliderShape::Kind::Box ? s.halfExtents
                                                          : glm::vec3(s.radius, s.height * 0.5f, s.radius);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                e[i] += std::abs(m[j][i]) * he[j];
        lo = probe.position - e;
        hi = probe.position + e;
    }
    w.Candidates(lo, hi, f, cands);
    if (cands.empty()) return;
    std::unique_ptr<btCollisionShape> probeShape;
    btCollisionObject probeObj;
    for (auto* b : cands) {
        bool needBullet = false;
        for (auto& c : b->children) {
            if (!f.Passes(c)) continue;
            bool analytic =
                s.kind == ColliderShape::Kind::Sphere && c.pose.shape.kind != ColliderShape::Kind::Mesh;
            if (!analytic) {
                needBullet = true;
                continue;
            }
            glm::vec3 q = ClosestPointOnPose(c.pose, probe.position);
            if (glm::dot(q - probe.position, q - probe.position) <= s.radius * s.radius) out.push_back(&c);
        }
        if (!needBullet) continue;
        if (!probeShape) {
            probeShape = MakeBtShape(s, nullptr, nullptr, nullptr);
            probeObj.setCollisionShape(probeShape.get());
            probeObj.setWorldTransform(ToBt(probe.position, probe.rotation));
        }
        ContactCollector cb(b->object.get());
        w.world->contactPairTest(&probeObj, b->object.get(), cb);
        for (int idx : cb.children) {
            const BodyChild* c = ChildOf(b, idx);
            if (!c || !f.Passes(*c)) continue;
            bool analytic =
                s.kind == ColliderShape::Kind::Sphere && c->pose.shape.kind != ColliderShape::Kind::Mesh;
            if (!analytic && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const BodyChild* a, const BodyChild* b) {
        return a->collider->instanceId() < b->collider->instanceId();
    });
}

namespace {

// Ray against one primitive pose. `t` is 0 when the origin is inside.
bool RayBox(const ColliderPose& p, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    glm::quat inv = glm::conjugate(p.rotation);
    glm::vec3 lo = inv * (o - p.position), ld = inv * d;
    const glm::vec3& he = p.shape.halfExtents;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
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
    if (tmax < std::max(tmin, 0.0f)) return false;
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

bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    glm::vec3 m = o - c;
    float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) {
        t = 0.0f;
        n = -d;
        return true;
    }
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    n = glm::normalize(o + d * t - c);
    return true;
}

bool RayCapsule(const ColliderPose& p, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    glm::vec3 axis(0.0f);
    axis[p.shape.direction] = 1.0f;
    axis = p.rotation * axis;
    float half = std::max(0.0f, p.shape.height * 0.5f - p.shape.radius);
    float r = p.shape.radius;
    glm::vec3 a = p.position - axis * half;
    float len = 2.0f * half;
    bool any = false;
    float best = std::numeric_limits<float>::infinity();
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
    if (any && best == 0.0f) {
        t = 0.0f;
        return true;
    }
    glm::vec3 m = o - a;
    glm::vec3 md = m - axis * glm::dot(m, axis), dd = d - axis * glm::dot(d, axis);
    float A = glm::dot(dd, dd), B = glm::dot(md, dd), C = glm::dot(md, md) - r * r;
    float y0 = glm::dot(m, axis);
    if (C <= 0.0f && y0 >= 0.0f && y0 <= len) {
        t = 0.0f;
        n = -d;
        return true;
    }
    if (A > 1e-12f) {
        float disc = B * B - A * C;
        if (disc >= 0.0f) {
            float tc = (-B - std::sqrt(disc)) / A;
            float y = glm::dot(m + d * tc, axis);
            if (tc >= 0.0f && y >= 0.0f && y <= len) take(tc, glm::normalize(md + dd * tc));
        }
    }
    if (!any) return false;
    t = best;
    return true;
}

// Walks the broadphase along the ray; primitives are tested here, meshes by Bullet.
struct RayWalker final : btBroadphaseRayCallback {
    const QueryFilter& f;
    glm::vec3 origin, dir;
    float maxT;
    bool all;
    btVector3 from, to;
    struct Found {
        const BodyChild* child;
        float t;
        glm::vec3 normal;
    };
    std::vector<Found> hits;
    Found best{nullptr, 0.0f, glm::vec3(0.0f)};

    RayWalker(const QueryFilter& f, const glm::vec3& o, const glm::vec3& d, float maxT, bool all)
        : f(f), origin(o), dir(d), maxT(maxT), all(all), from(ToBt(o)), to(ToBt(o + d * maxT)) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = maxT;
    }
    float limit() const { return all || !best.child ? maxT : best.t; }
    void Add(const BodyChild* c, float t, const glm::vec3& n) {
        if (t > maxT) return;
        if (all) {
            hits.push_back({c, t, n});
            return;
        }
        if (!best.child || t < best.t ||
            (t == best.t && c->collider->instanceId() < best.child->collider->instanceId()))
            best = {c, t, n};
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!b || !f.PassesBody(*b)) return true;
        btScalar tmin = 0;
        btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, tmin, 0, limit()) &&
            !TestAabbAgainstAabb2(from, from, proxy->m_aabbMin, proxy->m_aabbMax))
            return true;
        for (auto& c : b->children) {
            if (!f.Passes(c)) continue;
            float t = 0.0f;
            glm::vec3 n(0.0f);
            bool hit = false;
            switch (c.pose.shape.kind) {
                case ColliderShape::Kind::Box:
                    hit = RayBox(c.pose, origin, dir, t, n);
                    break;
                case ColliderShape::Kind::Sphere:
                    hit = RaySphere(c.pose.position, c.pose.shape.radius, origin, dir, t, n);
                    break;
                case ColliderShape::Kind::Capsule:
                    hit = RayCapsule(c.pose, origin, dir, t, n);
                    break;
                case ColliderShape::Kind::Mesh: {
                    btCollisionObject* o = b->object.get();
                    btCollisionWorld::ClosestRayResultCallback cb(from, to);
                    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                    btTransform(btQuaternion::getIdentity(), to), o,
                                                    o->getCollisionShape(), o->getWorldTransform(), cb);
                    if (cb.hasHit()) {
                        hit = true;
                        t = cb.m_closestHitFraction * maxT;
                        n = glm::normalize(ToGlm(cb.m_hitNormalWorld));
                    }
                    break;
                }
            }
            if (hit) Add(&c, t, n);
        }
        return true;
    }
};

// Front-to-back walk of one broadphase tree that skips boxes beyond the nearest hit so far
// (Bullet's own ray walk visits every box along the whole ray).
void WalkTree(const btDbvt& tree, RayWalker& w) {
    if (!tree.m_root) return;
    thread_local std::vector<const btDbvtNode*> stack;
    stack.clear();
    stack.push_back(tree.m_root);
    auto entry = [&](const btDbvtNode* n, btScalar& t) {
        btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
        return btRayAabb2(w.from, w.m_rayDirectionInverse, w.m_signs, bounds, t, 0, w.limit());
    };
    while (!stack.empty()) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        btScalar t;
        if (!entry(n, t)) continue;
        if (n->isleaf()) {
            w.process(static_cast<const btBroadphaseProxy*>(n->data));
            continue;
        }
        btScalar t0 = 0, t1 = 0;
        bool h0 = entry(n->childs[0], t0), h1 = entry(n->childs[1], t1);
        if (h0 && h1) {
            bool firstNear = t0 <= t1;
            stack.push_back(firstNear ? n->childs[1] : n->childs[0]);
            stack.push_back(firstNear ? n->childs[0] : n->childs[1]);
        } else if (h0) {
            stack.push_back(n->childs[0]);
        } else if (h1) {
            stack.push_back(n->childs[1]);
        }
    }
}

int RayQuery(const glm::vec3& origin, glm::vec3 dir, float maxDistance, uint32_t mask,
             QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    if (!Normalise(dir) || !(maxDistance >= 0.0f)) return 0;
    auto& w = W();
    QueryFilter f = MakeFilter(w, mask, q);
    float len = std::min(maxDistance, kMaxCast);
    RayWalker walker(f, origin, dir, len, all);
    WalkTree(w.broadphase.m_sets[0], walker);
    WalkTree(w.broadphase.m_sets[1], walker);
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
    for (auto& h : walker.hits)
        emit(h);
    SortHits(out);
    return static_cast<int>(out.size());
}

int SweepQuery(const ColliderPose& probe, glm::vec3 dir, float maxDistance, uint32_t mask,
               QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    if (!Normalise(dir) || !(maxDistance >= 0.0f)) return 0;
    auto& w = W();
    QueryFilter f = MakeFilter(w, mask, q);
    float len = std::min(maxDistance, kMaxCast);
    std::vector<const BodyChild*> inside;
    QueryOverlap(w, probe, f, inside);
    std::vector<const Collider*> skip;
    for (auto* c : inside) {
        RaycastHit h;
        h.point = ClosestPointOnPose(c->pose, probe.position);
        h.normal = -dir;
        h.distance = 0.0f;
        h.collider = c->collider;
        out.push_back(h);
        skip.push_back(c->collider);
        if (!all) return 1;
    }
    if (len > 0.0f) {
        auto shape = MakeBtShape(probe.shape, nullptr, nullptr, nullptr);
        SweepCollector cb(f, dir, len, all, skip);
        btTransform a = ToBt(probe.position, probe.rotation);
        btTransform b = ToBt(probe.position + dir * len, probe.rotation);
        w.world->convexSweepTest(static_cast<btConvexShape*>(shape.get()), a, b, cb);
        for (auto& [c, h] : cb.hits)
            out.push_back(h);
    }
    SortHits(out);
    if (!all && out.size() > 1) out.resize(1);
    return static_cast<int>(out.size());
}

ColliderPose SpherePose(const glm::vec3& c, float r) {
    ColliderPose p;
    p.position = c;
    p.shape.kind = ColliderShape::Kind::Sphere;
    p.shape.radius = std::max(r, 1e-5f);
    return p;
}

ColliderPose BoxPose(const glm::vec3& c, const glm::vec3& he, const glm::quat& r) {
    ColliderPose p;
    p.position = c;
    p.rotation = glm::normalize(r);
    p.shape.kind = ColliderShape::Kind::Box;
    p.shape.halfExtents = glm::max(glm::abs(he), glm::vec3(1e-5f));
    return p;
}

int Fill(const std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
    size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Overlap(const ColliderPose& probe, uint32_t mask, QueryTriggerInteraction q) {
    auto& w = W();
    QueryFilter f = MakeFilter(w, mask, q);
    thread_local std::vector<const BodyChild*> found;
    QueryOverlap(w, probe, f, found);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto* c : found)
        out.push_back(c->collider);
    return out;
}

int OverlapInto(const ColliderPose& probe, std::span<Collider*> results, uint32_t mask,
                QueryTriggerInteraction q) {
    auto& w = W();
    QueryFilter f = MakeFilter(w, mask, q);
    thread_local std::vector<const BodyChild*> found;
    QueryOverlap(w, probe, f, found);
    size_t n = std::min(found.size(), results.size());
    for (size_t i = 0; i < n; ++i)
        results[i] = found[i]->collider;
    return static_cast<int>(n);
}

}  // namespace

// --- settings ------------------------------------------------------------------------------------

glm::vec3 Physics::gravity() {
    return PhysicsWorld::Get().impl().gravity;
}

void Physics::setGravity(const glm::vec3& g) {
    auto& w = PhysicsWorld::Get().impl();
    w.gravity = g;
    w.world->setGravity(ToBt(g));
    for (auto& [id, b] : w.bodies)
        w.ApplyProperties(*b);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().impl().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().impl().queriesHitTriggers = hit;
}
bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Get().impl().autoSync;
}
void Physics::setAutoSyncTransforms(bool sync) {
    PhysicsWorld::Get().impl().autoSync = sync;
}
void Physics::SyncTransforms() {
    PhysicsWorld::Get().impl().Sync();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = PhysicsWorld::Get().impl().matrix;
    auto set = [&](int x, int y) {
        if (ignore)
            m[static_cast<size_t>(x)] &= ~(1u << y);
        else
            m[static_cast<size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsWorld::Get().impl().LayersCollide(a, b);
}

// --- rays ----------------------------------------------------------------------------------------

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, Q triggers) {
    thread_local std::vector<RaycastHit> hits;
    if (!RayQuery(origin, direction, maxDistance, layerMask, triggers, false, hits)) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, Q triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, Q triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            Q triggers) {
    std::vector<RaycastHit> hits;
    RayQuery(ray.origin, ray.direction, maxDistance, layerMask, triggers, true, hits);
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             uint32_t layerMask, Q triggers) {
    thread_local std::vector<RaycastHit> hits;
    RayQuery(ray.origin, ray.direction, maxDistance, layerMask, triggers, true, hits);
    return Fill(hits, results);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, uint32_t layerMask, Q triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, uint32_t layerMask,
                       Q triggers) {
    glm::vec3 d = end - start;
    float len = glm::length(d);
    if (len < 1e-6f) {
        // A line of no length still finds what its point is inside.
        thread_local std::vector<RaycastHit> hits;
        if (!RayQuery(start, glm::vec3(0, -1, 0), 0.0f, layerMask, triggers, false, hits)) return false;
        hit = hits.front();
        return true;
    }
    return Raycast(start, d / len, hit, len, layerMask, triggers);
}

// --- shape casts ---------------------------------------------------------------------------------

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         Q triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, Q triggers) {
    thread_local std::vector<RaycastHit> hits;
    if (!SweepQuery(SpherePose(origin, radius), direction, maxDistance, layerMask, triggers, false, hits))
        return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               uint32_t layerMask, Q triggers) {
    std::vector<RaycastHit> hits;
    SweepQuery(SpherePose(ray.origin, radius), ray.direction, maxDistance, layerMask, triggers, true, hits);
    return hits;
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, uint32_t layerMask, Q triggers) {
    thread_local std::vector<RaycastHit> hits;
    SweepQuery(SpherePose(ray.origin, radius), ray.direction, maxDistance, layerMask, triggers, true, hits);
    return Fill(hits, results);
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance, uint32_t layerMask,
                      Q triggers) {
    thread_local std::vector<RaycastHit> hits;
    if (!SweepQuery(BoxPose(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers,
                    false, hits))
        return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation,
                                            float maxDistance, uint32_t layerMask, Q triggers) {
    std::vector<RaycastHit> hits;
    SweepQuery(BoxPose(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers, true,
               hits);
    return hits;
}

// --- overlaps ------------------------------------------------------------------------------------

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              Q triggers) {
    return Overlap(SpherePose(center, radius), layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, Q triggers) {
    return OverlapInto(SpherePose(center, radius), results, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, uint32_t layerMask, Q triggers) {
    return Overlap(BoxPose(center, halfExtents, orientation), layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                std::span<Collider*> results, const glm::quat& orientation,
                                uint32_t layerMask, Q triggers) {
    return OverlapInto(BoxPose(center, halfExtents, orientation), results, layerMask, triggers);
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask, Q triggers) {
    Collider* one[1];
    return OverlapInto(SpherePose(center, radius), one, layerMask, triggers) > 0;
}

glm::vec3 Physics::ClosestPoint(const glm::vec3& point, const Collider* collider) {
    return collider ? collider->ClosestPoint(point) : point;
}

}  // namespace engine
