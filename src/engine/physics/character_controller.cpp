/*
 * Moves an upright capsule through the physics world by sweeping it instead of simulating it. Move
 * first pushes the capsule out of overlaps, then a Mover slides it up, sideways and down; if a
 * wall stops the sideways part, the whole move may be repeated from the same start, lifted by the
 * step offset. The chosen result is written to the transform, the collision object and its
 * broadphase box, and its flags and velocity are kept. SimpleMove adds gravity on top of Move.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"

namespace engine {

ENGINE_REGISTER_TYPE(CharacterController);

namespace {

struct SweepResult {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

// Keeps the nearest acceptable hit over all bodies swept with it. Rejected hits return the current
// closest fraction unchanged, so they do not hide something farther along the path.
struct CapsuleSweep final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& f;
    glm::vec3 dir;
    SweepResult best;
    CapsuleSweep(const QueryFilter& f, const glm::vec3& dir) : f(f), dir(dir) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = BodyOf(r.m_hitCollisionObject);
        // A body with one child uses it directly; otherwise the reported index picks the child,
        // with -1 when no shape info came with the hit.
        const BodyChild* c = b && b->children.size() == 1
                                 ? &b->children[0]
                                 : ChildOf(b, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !f.Passes(*c)) return m_closestHitFraction;
        btVector3 bn = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        glm::vec3 n = ToGlm(bn);
        float len = glm::length(n);
        if (len < 1e-6f) return m_closestHitFraction;
        n /= len;
        // Turns the normal against the motion, so that the graze test and Slide can rely on its
        // sign.
        if (glm::dot(n, dir) > 0.0f) n = -n;
        // Surfaces the motion only grazes do not stop it.
        if (glm::dot(n, dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < best.fraction) {
            best.hit = true;
            best.fraction = r.m_hitFraction;
            best.normal = n;
            best.point = ToGlm(r.m_hitPointLocal);
            m_closestHitFraction = r.m_hitFraction;
        }
        return r.m_hitFraction;
    }
};

// Finds the deepest overlap between the probe and the bodies tested. Distances are negative when
// shapes overlap, and deepest starts at 0, so mere closeness is ignored.
struct Penetration final : btCollisionWorld::ContactResultCallback {
    const QueryFilter& f;
    const btCollisionObject* probe;
    float deepest = 0.0f;
    glm::vec3 push{0.0f};
    Penetration(const QueryFilter& f, const btCollisionObject* probe) : f(f), probe(probe) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(p->m_clientObject));
        return b && f.PassesBody(*b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the pair in either order. The order decides which child index belongs to
        // the other body and whether the normal must be flipped to push the probe outward.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const BodyChild* c = ChildOf(BodyOf(other), probeFirst ? index1 : index0);
        if (!c || !f.Passes(*c)) return 0;
        float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            glm::vec3 n = ToGlm(cp.m_normalWorldOnB);  // from body B toward body A
            push = probeFirst ? n : -n;
        }
        return 0;
    }
};

class Mover {
  public:
    Mover(PhysicsWorld::Impl& w, const QueryFilter& f, float radius, float height, float skin, float cosLimit)
        : w_(w),
          f_(f),
          shape_(radius, std::max(0.0f, height - 2.0f * radius)),
          skin_(skin),
          cosLimit_(cosLimit) {
        // The Bullet capsule takes the distance between its cap centres: height 2 and radius 0.5
        // give 1. The probe stores a pointer to shape_, so a Mover must not be copied.
        probe_.setCollisionShape(&shape_);
    }

    // Pushes the capsule out of whatever it has sunk into.
    void Depenetrate(glm::vec3& pos) {
        // Each round resolves the deepest contact only, since that push may clear or create
        // others. An overlap of 0.05 moves the capsule by 0.0501. After four rounds any remaining
        // overlap is left.
        for (int i = 0; i < 4; ++i) {
            btTransform xf = ToBt(pos, glm::quat(1, 0, 0, 0));
            probe_.setWorldTransform(xf);
            btVector3 lo, hi;
            shape_.getAabb(xf, lo, hi);
            w_.Candidates(ToGlm(lo), ToGlm(hi), f_, candidates_);
            Penetration cb(f_, &probe_);
            for (auto* body : candidates_) {
                btCollisionObject* o = body->object.get();
                btVector3 olo, ohi;
                o->getCollisionShape()->getAabb(o->getWorldTransform(), olo, ohi);
                if (TestAabbAgainstAabb2(lo, hi, olo, ohi)) w_.world->contactPairTest(&probe_, o, cb);
            }
            if (cb.deepest > -1e-4f) return;
            pos += cb.push * (-cb.deepest + 1e-4f);
        }
    }

    // The highest step top the current move may stand on.
    void SetStepTop(float y) { stepTop_ = y; }

    // Up ends at the first hit, Side slides along what it meets, and Down ends on walkable ground
    // but slides on anything else.
    enum class Pass { Up, Side, Down };

    // Flags add up over the passes of one run, while groundWalkable describes the latest ground
    // hit.
    struct State {
        glm::vec3 pos{0.0f};
        int flags = 0;
        bool ground = false;
        bool groundWalkable = false;
    };

    // Returns how far the capsule travelled.
    float Slide(State& s, const glm::vec3& motion, Pass pass) {
        glm::vec3 remaining = motion;
        float travelled = 0.0f;
        for (int i = 0; i < 4; ++i) {
            float len = glm::length(remaining);
            if (len < 1e-6f) break;
            glm::vec3 dir = remaining / len;
            // Sweeps farther than the motion by the skin, so the capsule notices a surface it
            // would stop too close to.
            SweepResult hit = Sweep(s.pos, dir, len + skin_);
            if (!hit.hit) {
                s.pos += remaining;
                travelled += len;
                break;
            }
            // Stops one skin width short along the motion. With len 1, skin 0.1 and a hit at
            // fraction 0.5, travel is 0.5 * 1.1 - 0.1 = 0.45. A hit already within the skin gives
            // 0, not a step back.
            float travel = std::clamp(hit.fraction * (len + skin_) - skin_, 0.0f, len);
            s.pos += dir * travel;
            travelled += travel;
            remaining = dir * (len - travel);
            glm::vec3 n = hit.normal;
            if (pass == Pass::Up) {
                s.flags |= kCollidedAbove;
                break;
            }
            if (pass == Pass::Down) {
                if (n.y > 1e-3f) {
                    s.flags |= kCollidedBelow;
                    s.ground = true;
                    s.groundWalkable = n.y >= cosLimit_ || EdgeOfWalkable(s.pos, hit.point);
                    // Stopping here keeps a standing capsule from creeping down a walkable slope;
                    // on steeper ground the code below turns the rest of the fall along the
                    // surface.
                    if (s.groundWalkable) break;
                } else {
                    s.flags |= kCollidedSides;
                }
            } else if (n.y < cosLimit_) {
                // Walls and steep slopes block sideways motion without lifting it.
                if (n.y < -1e-3f) s.flags |= kCollidedAbove;
                s.flags |= kCollidedSides;
                // Flattening the normal makes a steep slope act as a vertical wall. If almost
                // nothing horizontal is left, there is no direction to slide in and the pass ends.
                n.y = 0.0f;
                float l = glm::length(n);
                if (l < 1e-4f) break;
                n /= l;
            }
            // Removes the part of the motion that points into the surface. A walkable slope keeps
            // its full normal, so motion turns uphill: (1, 0, 0) against (-0.6, 0.8, 0) becomes
            // (0.64, 0.48, 0).
            float into = glm::dot(remaining, n);
            if (into < 0.0f) remaining -= n * into;
            // Ends the pass once sliding would no longer advance along the requested motion, as in
            // a sharp corner.
            if (glm::dot(remaining, motion) <= 0.0f) break;
        }
        return travelled;
    }

  private:
    // A rounded capsule meets a step's edge with a slanted normal; the surface just beyond the
    // edge, away from the capsule's axis, tells a step from a steep slope.
    bool EdgeOfWalkable(const glm::vec3& axis, const glm::vec3& contact) {
        // The horizontal direction from the axis to the contact. A contact straight below the axis
        // gives none, so there is no edge to look beyond.
        glm::vec3 out(contact.x - axis.x, 0.0f, contact.z - axis.z);
        float l = glm::length(out);
        if (l < 1e-4f) return false;
        out /= l;
        // The ray starts 2 cm past the edge and 5 cm above it and is 15 cm long, so it finds
        // surfaces down to 10 cm below the contact.
        glm::vec3 a = contact + out * 0.02f + glm::vec3(0, 0.05f, 0);
        // A probe that starts inside something found no surface to stand on.
        if (!CastRay(w_, f_, a, glm::vec3(0, -1, 0), 0.15f, false, hits_) || hits_[0].distance <= 0.0f)
            return false;
        // The height check refuses a flat top above the reach of the current run, even though its
        // normal would pass.
        return hits_[0].normal.y >= cosLimit_ && hits_[0].point.y <= stepTop_;
    }

    // Candidates from the swept box, then Bullet's shape cast on each: cheaper than a broadphase
    // ray walk for the short moves a controller makes.
    SweepResult Sweep(const glm::vec3& from, const glm::vec3& dir, float length) {
        CapsuleSweep cb(f_, dir);
        btTransform a = ToBt(from, glm::quat(1, 0, 0, 0));
        btTransform b = ToBt(from + dir * length, glm::quat(1, 0, 0, 0));
        btVector3 lo0, hi0, lo1, hi1;
        shape_.getAabb(a, lo0, hi0);
        shape_.getAabb(b, lo1, hi1);
        // Grows the first box to enclose both ends of the sweep, which covers the whole straight
        // path between them.
        lo0.setMin(lo1);
        hi0.setMax(hi1);
        w_.Candidates(ToGlm(lo0), ToGlm(hi0), f_, candidates_);
        for (auto* body : candidates_) {
            btCollisionObject* o = body->object.get();
            // Broadphase boxes carry a contact margin; the floor under a resting capsule would
            // otherwise be swept against on every sideways move.
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            if (!TestAabbAgainstAabb2(lo, hi, lo0, hi0)) continue;
            SweepBody(shape_, a, b, lo0, hi0, *o, cb);
        }
        return cb.best;
    }

    PhysicsWorld::Impl& w_;
    // Held by reference, so the filter must outlive the mover; in Move both are locals and the
    // filter is declared first.
    const QueryFilter& f_;
    btCapsuleShape shape_;
    btCollisionObject probe_;
    float skin_;
    float cosLimit_;
    float stepTop_ = 0.0f;
    std::vector<PhysicsBody*> candidates_;
    std::vector<RaycastHit> hits_;
};

}  // namespace

void CharacterController::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CharacterController::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CharacterController::setCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

ColliderShape CharacterController::shape(const glm::vec3& lossyScale) const {
    return MakeCapsuleShape(radius_, height_, 1, lossyScale);
}

// Starts from rest, so a controller switched off in mid-fall does not resume its old fall speed.
void CharacterController::OnEnable() {
    velocity_ = glm::vec3(0.0f);
    fallSpeed_ = 0.0f;
    Super::OnEnable();
}

// Returns the collision flags of this move. Without a registered body, a world or an active object
// it returns none; non-finite or too short motions return the previous flags and change nothing.
int CharacterController::Move(const glm::vec3& motion) {
    PhysicsBody* body = this->body();
    auto* world = PhysicsWorld::Find();
    if (!registered() || !body || !world || !isActiveAndEnabled()) return kCollidedNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
        return collisionFlags_;
    if (glm::length(motion) < minMoveDistance_) return collisionFlags_;
    auto& w = world->impl();
    Transform* t = transform();
    ColliderPose pose = ComputePose();
    // The distance from the object's origin to the capsule's centre. The sweep works on the
    // centre, and the same offset is taken off again when the transform is written.
    glm::vec3 offset = pose.position - t->position();
    const float r = pose.shape.radius;
    const float h = pose.shape.height;

    QueryFilter f;
    f.layerMask = w.matrix[static_cast<size_t>(gameObject()->layer())];
    f.hitTriggers = false;
    // Without this the sweeps would meet the controller's own capsule.
    f.ignore = this;
    const float skin = std::max(skinWidth_, 0.001f);
    // Slopes are compared by the normal's y: a limit of 45 degrees gives about 0.707, and steeper
    // ground has a smaller y.
    const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit_, 0.0f, 90.0f)));
    Mover mover(w, f, r, h, skin, cosLimit);

    glm::vec3 start = pose.position;
    mover.Depenetrate(start);
    const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);

    // Makes one complete attempt from the same start with a fresh state, so two attempts can be
    // compared. The step top must be set first: for a centre at 1, height 2 and lift 0.3 it is
    // 0.31.
    auto run = [&](float lift) {
        mover.SetStepTop(start.y - h * 0.5f + lift + 0.01f);
        Mover::State s;
        s.pos = start;
        float movedUp =
            up + lift > 0.0f ? mover.Slide(s, glm::vec3(0.0f, up + lift, 0.0f), Mover::Pass::Up) : 0.0f;
        // The part of the climb that came from the lift, which the down pass takes back. If a
        // ceiling stops a 0.3 lift after 0.2, only 0.2 is added to the fall.
        float lifted = std::max(0.0f, movedUp - up);
        mover.Slide(s, horizontal, Mover::Pass::Side);
        float fall = down + lifted;
        if (fall > 0.0f) mover.Slide(s, glm::vec3(0.0f, -fall, 0.0f), Mover::Pass::Down);
        return s;
    };
    auto progress = [&](const Mover::State& s) { return glm::dot(s.pos - start, horizontal); };

    Mover::State s = run(0.0f);
    // Blocked sideways on the ground: try again lifted by the step offset. The lifted move counts
    // only if it gets further and does not end up standing higher on ground that is not walkable
    // (a steep slope or a ledge above the step offset).
    bool walking = glm::length(horizontal) > 1e-6f;
    // Stepping needs a sideways block and a move that is either grounded or not rising, so a jump
    // in mid-air does not climb ledges.
    if (walking && (s.flags & kCollidedSides) && stepOffset_ > 0.0f && (isGrounded() || motion.y <= 0.0f)) {
        Mover::State lifted = run(stepOffset_);
        bool higher = lifted.pos.y > start.y + up + 1e-4f;
        if (progress(lifted) > progress(s) + 1e-4f && (!higher || (lifted.ground && lifted.groundWalkable)))
            s = lifted;
    }

    t->setPosition(s.pos - offset);
    // The capsule's broadphase box is kept a little larger than the capsule, so that most moves
    // need no broadphase update.
    btCollisionObject* o = body->object.get();
    // The collision object, the child's pose and the sync matrix all move along with the
    // transform. The matrix is read after setPosition so that it holds the new position.
    btTransform xf = ToBt(s.pos, glm::quat(1, 0, 0, 0));
    o->setWorldTransform(xf);
    o->setInterpolationWorldTransform(xf);
    body->children[0].pose.position = s.pos;
    body->syncMatrix = t->localToWorldMatrix();
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(xf, lo, hi);
    // If both corners of the tight box lie inside the broadphase box, the whole capsule does and
    // the update can be skipped.
    if (auto* proxy = o->getBroadphaseHandle();
        proxy && !(TestAabbAgainstAabb2(lo, lo, proxy->m_aabbMin, proxy->m_aabbMax) &&
                   TestAabbAgainstAabb2(hi, hi, proxy->m_aabbMin, proxy->m_aabbMax))) {
        const btVector3 fat(0.1f, 0.1f, 0.1f);
        w.broadphase.setAabb(proxy, lo - fat, hi + fat, &w.dispatcher);
    }
    float dt = Time::deltaTime();
    // Measured from the position before the overlap push, so the push and any step count as
    // movement. Moving 0.1 in 0.02 seconds gives 5.
    velocity_ = dt > 0.0f ? (s.pos - pose.position) / dt : glm::vec3(0.0f);
    collisionFlags_ = s.flags;
    return collisionFlags_;
}

// Takes a speed per second and ignores its y. The grounded state is the one left before this move.
// With gravity -10 and a frame of 0.02 seconds, the first airborne call sets the fall speed to
// -0.2 and moves down 0.004. A second call in the same frame would apply the frame time again.
bool CharacterController::SimpleMove(const glm::vec3& speed) {
    float dt = Time::deltaTime();
    fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return isGrounded();
}

void CharacterController::Serialize(Archive& a) {
    Super::Serialize(a);
    a("radius", radius_);
    a("height", height_);
    a("center", center_);
    a("stepOffset", stepOffset_);
    a("slopeLimit", slopeLimit_);
    a("skinWidth", skinWidth_);
    a("minMoveDistance", minMoveDistance_);
    // Reading fills the fields without the setters, so the shape change is reported once here,
    // after all of them are loaded.
    if (a.reading()) ShapeChanged();
}

}  // namespace engine
