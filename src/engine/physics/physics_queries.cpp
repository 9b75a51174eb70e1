// The Physics facade: queries over the Bullet world with layer masks and trigger policies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

QueryFilter MakeFilter(PhysicsWorld::Impl& w, uint32_t mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.layerMask = mask;
    f.hitTriggers = w.hitTriggers(q);
    return f;
}

// Bullet puts the child index of a compound in m_triangleIndex, but for a lone mesh the same field
// is a triangle number, so a body with one child answers without looking at it. Missing info
// becomes -1, which ChildOf turns into null when there are several children.
const BodyChild* ChildFromShapeInfo(const PhysicsBody* b, const btCollisionWorld::LocalShapeInfo* info) {
    if (!b) return nullptr;
    if (b->children.size() == 1) return &b->children[0];
    return ChildOf(b, info ? info->m_triangleIndex : -1);
}

// Returns false and leaves dir untouched when it has no usable length. The negated comparison also
// catches NaN, which a plain len <= 1e-8f would let through.
bool Normalise(glm::vec3& dir) {
    float len = glm::length(dir);
    if (!(len > 1e-8f) || !std::isfinite(len)) return false;
    dir /= len;
    return true;
}

// Gathers the hits of one sweep over many bodies, keeping the nearest hit per child. The filter
// and the skip list are held by reference and must outlive the collector.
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
    // The returned fraction tells Bullet how far the sweep still matters. In nearest mode it
    // shrinks with each accepted hit, so farther shapes are cut off early; with all set it stays
    // as it was, so nothing behind a hit is lost.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = BodyOf(r.m_hitCollisionObject);
        const BodyChild* c = ChildFromShapeInfo(b, r.m_localShapeInfo);
        // A rejected child must leave the fraction alone, or a filtered collider in front would
        // hide a valid one behind it.
        if (!c || !f.Passes(*c)) return m_closestHitFraction;
        if (std::find(skip.begin(), skip.end(), c->collider) != skip.end()) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        // The fraction runs from 0 to 1 over the sweep, so 0.25 of a 40 unit sweep is a distance
        // of 10.
        h.distance = r.m_hitFraction * length;
        h.point = ToGlm(r.m_hitPointLocal);
        h.normal = glm::normalize(ToGlm(n));
        // Callers are promised a normal that faces against the cast, so one that points along it
        // is turned round.
        if (glm::dot(h.normal, dir) > 0.0f) h.normal = -h.normal;
        h.collider = c->collider;
        // A mesh can report many triangles; they share one entry, and a later report replaces it
        // only when nearer.
        auto [it, inserted] = hits.try_emplace(c, h);
        if (!inserted && h.distance < it->second.distance) it->second = h;
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

// Notes which children of the candidate body touch the probe. The indices still have to go through
// ChildOf and the filter, as Bullet knows nothing of layers or triggers here.
struct ContactCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* candidate;
    std::vector<int> children;  // child indices touched (-1 for a leaf)
    explicit ContactCollector(const btCollisionObject* c) : candidate(c) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points with a gap between the shapes; those are dropped, while a
        // distance of exactly 0 counts as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The candidate may be either side of the reported pair, so its index is chosen by
        // comparing objects.
        int idx = w0->getCollisionObject() == candidate ? index0 : index1;
        (void)w1;
        if (std::find(children.begin(), children.end(), idx) == children.end()) children.push_back(idx);
        return 0;
    }
};

}  // namespace

// --- shared helpers (also used by the character controller) --------------------------------

void SweepBody(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               const btVector3& sweptMin, const btVector3& sweptMax, btCollisionObject& body,
               btCollisionWorld::ConvexResultCallback& cb) {
    const btCollisionShape* target = body.getCollisionShape();
    const btTransform& xf = body.getWorldTransform();
    if (target->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        btCollisionWorld::objectQuerySingle(&shape, from, to, &body, target, xf, cb, 0.0f);
        return;
    }
    // Bullet's shape cast needs many more steps against a box far larger than the swept shape (a
    // capsule standing on a 100 m floor slab costs seven times what it does on a 10 m one), so
    // the box is cut down to the part the sweep can reach, padded beyond the box's rounded
    // margin: the faces the shape can touch stay where they were, the cut faces out of its reach.
    const auto& box = static_cast<const btBoxShape&>(*target);
    const btVector3 he = box.getHalfExtentsWithMargin();
    const btScalar margin = box.getMargin();
    const btVector3 pad(margin + 0.05f, margin + 0.05f, margin + 0.05f);
    // The transpose of a rotation is its inverse, so this brings world vectors into the box's
    // frame.
    btMatrix3x3 toLocal = xf.getBasis().transpose();
    btVector3 centre = toLocal * ((sweptMin + sweptMax) * 0.5f - xf.getOrigin());
    // The absolute matrix gives the half size, in box axes, of the turned swept bounds. Take a
    // slab of half extents (50, 0.5, 50) at the origin with margin 0.04, and bounds centred at
    // (10, 1, 0) with half size (0.5, 1, 0.5): reach is (0.59, 1.09, 0.59), and after clamping the
    // part runs from (9.41, -0.09, -0.59) to (10.59, 0.5, 0.59).
    btVector3 reach = toLocal.absolute() * ((sweptMax - sweptMin) * 0.5f) + pad;
    btVector3 lo = centre - reach, hi = centre + reach;
    lo.setMax(-he);
    hi.setMin(he);
    bool cut = false;
    for (int k = 0; k < 3; ++k) {
        // The padded bounds miss the box on this axis, so there can be no hit and cb is not
        // called.
        if (lo[k] > hi[k]) return;  // out of reach
        // Thick enough for the margin, grown into the box (which is solid there).
        const btScalar thick = 4.0f * margin;
        // With margin 0.04 the least thickness is 0.16. A slice from 0.45 to 0.5 in a box of half
        // extent 0.5 becomes 0.34 to 0.5; a slice at the opposite face grows the other way. A box
        // thinner than this on an axis is used whole there.
        if (hi[k] - lo[k] < thick) {
            lo[k] = std::max(-he[k], hi[k] - thick);
            hi[k] = std::min(he[k], lo[k] + thick);
        }
        cut = cut || lo[k] > -he[k] || hi[k] < he[k];
    }
    if (!cut) {
        btCollisionWorld::objectQuerySingle(&shape, from, to, &body, target, xf, cb, 0.0f);
        return;
    }
    // The half extents given to btBoxShape include the margin, and setMargin keeps that outer
    // size, so the uncut faces stay in place.
    btBoxShape part((hi - lo) * 0.5f);
    part.setMargin(margin);
    btTransform partXf = xf * btTransform(btQuaternion::getIdentity(), (lo + hi) * 0.5f);
    btCollisionWorld::objectQuerySingle(&shape, from, to, &body, &part, partXf, cb, 0.0f);
}

// Without autoSync, queries see the poses of the last sync, and a transform moved since then is
// still found at its old place. With it, each query pays for a Sync first.
PhysicsWorld::Impl& QueryWorld() {
    auto& im = PhysicsWorld::Get().impl();
    if (im.autoSync) im.Sync();
    return im;
}

// Narrows down in three stages: broadphase bodies around the probe's bounds, then the layer and
// trigger filter per child, then an exact test by closed form or by Bullet. The results point into
// the bodies' child lists, so they must be used before those bodies are rebuilt.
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
        // A capsule is bounded as a box standing along its local y axis; being slightly too large
        // costs only extra candidates.
        glm::vec3 he = s.kind == ColliderShape::Kind::Box ? s.halfExtents
                                                          : glm::vec3(s.radius, s.height * 0.5f, s.radius);
        // World half extents of a turned box: each axis sums the absolute rotation terms times the
        // local half extents. A box of (1, 0.5, 2) turned 90 degrees about y gives (2, 0.5, 1).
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
    // Spheres against primitives and boxes against boxes have closed forms; Bullet does the rest.
    auto analytic = [&](const BodyChild& c) {
        auto kind = c.pose.shape.kind;
        return (s.kind == ColliderShape::Kind::Sphere && kind != ColliderShape::Kind::Mesh) ||
               (s.kind == ColliderShape::Kind::Box && kind == ColliderShape::Kind::Box);
    };
    for (auto* b : cands) {
        // One Bullet test covers the whole body, so it is run at most once per body and only if
        // some child that passes the filter has no closed form.
        bool needBullet = false;
        for (auto& c : b->children) {
            if (!f.Passes(c)) continue;
            if (!analytic(c)) {
                needBullet = true;
                continue;
            }
            bool hit;
            if (s.kind == ColliderShape::Kind::Box) {
                hit = BoxesOverlap(probe, c.pose);
            } else {
                glm::vec3 q = ClosestPointOnPose(c.pose, probe.position);
                // Squared lengths avoid a root, and touching counts. With radius 0.5 and a nearest
                // point 0.3 away, 0.09 <= 0.25 is a hit; a centre inside the shape gives 0.
                hit = glm::dot(q - probe.position, q - probe.position) <= s.radius * s.radius;
            }
            if (hit) out.push_back(&c);
        }
        if (!needBullet) continue;
        // Built on first need and reused for the remaining bodies, so a query settled by closed
        // forms creates no Bullet shape.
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
            // Bullet tests all children of a compound, including those already decided above.
            // Their closed form verdict stands, so they are passed over here and cannot appear
            // twice.
            if (!analytic(*c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    }
    // Candidates come in body order, and one body may hold colliders of very different ages, so
    // the creation order promised to callers needs this sort by instance id.
    std::stable_sort(out.begin(), out.end(), [](const BodyChild* a, const BodyChild* b) {
        return a->collider->instanceId() < b->collider->instanceId();
    });
}

namespace {

int RayQuery(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, uint32_t mask,
             QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    auto& w = QueryWorld();
    return CastRay(w, MakeFilter(w, mask, q), origin, dir, maxDistance, all, out);
}

// Works in two phases: colliders the probe overlaps at the start become hits at distance 0, then
// the shape is swept for the rest. Returns the number of hits left in out, which is empty for an
// unusable direction or a negative or NaN maxDistance.
int SweepQuery(const ColliderPose& probe, glm::vec3 dir, float maxDistance, uint32_t mask,
               QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    if (!Normalise(dir) || !(maxDistance >= 0.0f)) return 0;
    auto& w = QueryWorld();
    QueryFilter f = MakeFilter(w, mask, q);
    // The default distance is infinite, but the end pose below needs finite coordinates, so the
    // length is capped.
    float len = std::min(maxDistance, kMaxCastDistance);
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
        // The sweep would meet these colliders again and report them a second time, so the
        // collector is told to pass them over.
        skip.push_back(c->collider);
        // Nothing can be nearer than 0, and inside is in creation order, so the first entry
        // already wins any tie.
        if (!all) return 1;
    }
    if (len > 0.0f) {
        auto shape = MakeBtShape(probe.shape, nullptr, nullptr, nullptr);
        // The cast holds because the probes come from SpherePose and BoxPose, and Bullet's sphere
        // and box are convex shapes.
        const auto& convex = static_cast<const btConvexShape&>(*shape);
        SweepCollector cb(f, dir, len, all, skip);
        btTransform a = ToBt(probe.position, probe.rotation);
        btTransform b = ToBt(probe.position + dir * len, probe.rotation);
        btVector3 lo, hi, lo1, hi1;
        convex.getAabb(a, lo, hi);
        convex.getAabb(b, lo1, hi1);
        // The shape moves in a straight line without turning, so the union of its bounds at both
        // ends encloses the whole sweep.
        lo.setMin(lo1);
        hi.setMax(hi1);
        thread_local std::vector<PhysicsBody*> cands;
        w.Candidates(ToGlm(lo), ToGlm(hi), f, cands);
        for (auto* body : cands)
            SweepBody(convex, a, b, lo, hi, *body->object, cb);
        for (auto& [c, h] : cb.hits)
            out.push_back(h);
    }
    // The collector's map is ordered by pointer, which means nothing to callers, so the hits are
    // sorted before any are cut off.
    SortHits(out);
    if (!all && out.size() > 1) out.resize(1);
    return static_cast<int>(out.size());
}

ColliderPose SpherePose(const glm::vec3& c, float r) {
    ColliderPose p;
    p.position = c;
    p.shape.kind = ColliderShape::Kind::Sphere;
    // A zero or negative radius becomes a tiny sphere, so the query acts much like a point test
    // instead of handing Bullet a degenerate shape.
    p.shape.radius = std::max(r, 1e-5f);
    return p;
}

ColliderPose BoxPose(const glm::vec3& c, const glm::vec3& he, const glm::quat& r) {
    ColliderPose p;
    p.position = c;
    p.rotation = glm::normalize(r);
    p.shape.kind = ColliderShape::Kind::Box;
    // Negative extents are taken by size and flat ones get a minimal thickness: (0.5, 0, -2)
    // becomes (0.5, 0.00001, 2).
    p.shape.halfExtents = glm::max(glm::abs(he), glm::vec3(1e-5f));
    return p;
}

// The hits are already sorted, so copying from the front keeps the nearest: five hits into three
// slots writes the first three and returns 3. A return equal to the span's size may therefore mean
// that more were found.
int Fill(const std::vector<RaycastHit>& hits, std::span<RaycastHit> results) {
    size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Overlap(const ColliderPose& probe, uint32_t mask, QueryTriggerInteraction q) {
    auto& w = QueryWorld();
    QueryFilter f = MakeFilter(w, mask, q);
    // Scratch storage kept per thread, so repeated queries reuse its capacity; the pointers in it
    // are stale once the query is over and are not read again.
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
    auto& w = QueryWorld();
    QueryFilter f = MakeFilter(w, mask, q);
    thread_local std::vector<const BodyChild*> found;
    QueryOverlap(w, probe, f, found);
    // Overlaps have no distance, so when the span is too small the colliders created first are the
    // ones kept.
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
    // Bullet's rigid bodies carry a gravity value of their own besides the world's, so each body
    // is run through ApplyProperties after the new value is stored.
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
    // The layer numbers are used as array index and shift count, both valid only from 0 to 31;
    // other values change nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = PhysicsWorld::Get().impl().matrix;
    // Applied in both directions to keep the matrix symmetric: ignoring 3 against 5 clears bit 5
    // in row 3 and bit 3 in row 5.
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
    // A buffer per thread spares an allocation on each call. The caller's hit is written only on
    // success and keeps its old value on a miss.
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
    // All hits are collected and sorted before Fill cuts them, because a shortened search could
    // miss the nearest ones.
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
    // Dividing by such a length would give a useless direction. The downward one used instead has
    // no influence on the reach, as the distance is 0.
    if (len < 1e-6f) {
        // A line of no length still finds what its point is inside.
        thread_local std::vector<RaycastHit> hits;
        if (!RayQuery(start, glm::vec3(0, -1, 0), 0.0f, layerMask, triggers, false, hits)) return false;
        hit = hits.front();
        return true;
    }
    // The line becomes a unit ray as long as the segment: from (0,0,0) to (0,0,4) it casts along
    // (0,0,1) up to 4, so nothing past end is reported.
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
    // The orientation is fixed for the whole sweep; the box slides without turning.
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
    // One slot is enough for a yes or no answer. The search itself still gathers all overlaps;
    // just the copying stops at one.
    Collider* one[1];
    return OverlapInto(SpherePose(center, radius), one, layerMask, triggers) > 0;
}

glm::vec3 Physics::ClosestPoint(const glm::vec3& point, const Collider* collider) {
    // Without a collider the point comes back unchanged, the same answer as for a point inside
    // one.
    return collider ? collider->ClosestPoint(point) : point;
}

}  // namespace engine
