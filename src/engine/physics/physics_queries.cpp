// The Physics facade: queries over the Bullet world with layer masks and trigger policies.
#include <algorithm>
#include <cmath>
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

struct RayCollector final : btCollisionWorld::RayResultCallback {
    const QueryFilter& f;
    btVector3 from, to;
    bool all;
    // Nearest hit per collider.
    std::map<const BodyChild*, RaycastHit> hits;
    RayCollector(const QueryFilter& f, const btVector3& from, const btVector3& to, bool all)
        : f(f), from(from), to(to), all(all) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(p->m_clientObject));
        return b && f.PassesBody(*b);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = BodyOf(r.m_collisionObject);
        const BodyChild* c = ChildFromShapeInfo(b, r.m_localShapeInfo);
        if (!c || !f.Passes(*c)) return m_closestHitFraction;
        float len = (to - from).length();
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.distance = r.m_hitFraction * len;
        h.point = ToGlm(from.lerp(to, r.m_hitFraction));
        h.normal = glm::normalize(ToGlm(n));
        h.collider = c->collider;
        auto [it, inserted] = hits.try_emplace(c, h);
        if (!inserted && h.distance < it->second.distance) it->second = h;
        m_collisionObject = r.m_collisionObject;
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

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

void QueryInside(PhysicsWorld::Impl& w, const glm::vec3& p, const QueryFilter& f,
                 std::vector<const BodyChild*>& out) {
    out.clear();
    thread_local std::vector<PhysicsBody*> cands;
    const glm::vec3 eps(1e-4f);
    w.Candidates(p - eps, p + eps, f, cands);
    for (auto* b : cands)
        for (auto& c : b->children) {
            if (!f.Passes(c) || c.pose.shape.kind == ColliderShape::Kind::Mesh) continue;
            glm::vec3 q = ClosestPointOnPose(c.pose, p);
            if (glm::dot(q - p, q - p) < 1e-10f) out.push_back(&c);
        }
}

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

int RayQuery(const glm::vec3& origin, glm::vec3 dir, float maxDistance, uint32_t mask,
             QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    if (!Normalise(dir) || !(maxDistance >= 0.0f)) return 0;
    auto& w = W();
    QueryFilter f = MakeFilter(w, mask, q);
    float len = std::min(maxDistance, kMaxCast);
    std::vector<const BodyChild*> inside;
    QueryInside(w, origin, f, inside);
    if (!all && !inside.empty()) {
        RaycastHit h;
        h.point = origin;
        h.normal = -dir;
        h.distance = 0.0f;
        h.collider = inside.front()->collider;
        out.push_back(h);
        return 1;
    }
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    RayCollector cb(f, from, to, all);
    if (len > 0.0f) w.world->rayTest(from, to, cb);
    for (auto* c : inside) {
        RaycastHit h;
        h.point = origin;
        h.normal = -dir;
        h.collider = c->collider;
        cb.hits[c] = h;
    }
    for (auto& [c, h] : cb.hits)
        out.push_back(h);
    SortHits(out);
    if (!all && out.size() > 1) out.resize(1);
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
