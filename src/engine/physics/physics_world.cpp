/*
 * Keeps a Bullet world in step with the scene: colliders and rigid bodies become bodies, transform
 * changes are pushed into them, and simulated motion is written back to the transforms. A
 * non-kinematic rigid body gathers its solid colliders into one compound, while other colliders
 * get a body each. The bodies map owns them by id, and driven leads from a transform's id to the
 * bodies that follow it. A fixed step syncs, simulates, writes back, syncs again for the followers
 * and then handles touches. Changes that cannot be made in place destroy the body and build it
 * anew.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Bullet asks this when two broadphase boxes start to overlap and keeps the pair if the answer is
// yes. The answer is not asked again while the pair lives, so a change to anything read here must
// drop the existing pairs or re-file the body.
class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsWorld::Impl& w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* b0 = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b1 = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!b0 || !b1) return false;
        // The compound and the followers of one rigid body overlap by design and must not push
        // each other. The null test comes first because two static bodies both have a null
        // rigidbody and would compare equal.
        if (b0->rigidbody && b0->rigidbody == b1->rigidbody) return false;
        if ((b0->rigidbody && !b0->rigidbody->detectCollisions()) ||
            (b1->rigidbody && !b1->rigidbody->detectCollisions()))
            return false;
        bool dynamic = b0->dynamicLike() || b1->dynamicLike();
        // Triggers need a moving side (a rigid body or a character controller); static geometry
        // never pairs with static geometry, and controllers do their own sweeps.
        bool trigger = (b0->trigger || b1->trigger) && (b0->mover() || b1->mover());
        if (!dynamic && !trigger) return false;
        return w_.LayersCollide(b0->layer, b1->layer);
    }

  private:
    const PhysicsWorld::Impl& w_;
};

// Bullet scales velocity by (1 - damping) to the power of dt, so this mapping makes it decay as
// exp(-drag * dt) whatever the step length. Drag 1 gives a damping of about 0.63, leaving about 37
// percent of the speed after one second; negative drag counts as 0.
float DampingFromDrag(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f);
}

}  // namespace

// For a mesh, Bullet keeps raw pointers into the three storage arguments, so they must outlive the
// shape and stay unchanged. The other kinds ignore them and accept null.
std::unique_ptr<btCollisionShape> MakeBtShape(const ColliderShape& s, std::vector<btScalar>* meshVerts,
                                              std::vector<int>* meshIdx,
                                              std::unique_ptr<btTriangleIndexVertexArray>* meshIface) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            float minHalf = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // The margin is at most 0.04 and at most a fifth of the thinnest half extent, so a
            // thin plate is not swallowed by it: a half thickness of 0.05 gives 0.01. Bullet takes
            // the margin out of the inner box, so the outer size stays as declared.
            box->setMargin(std::min(0.04f, minHalf * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule: {
            // Bullet measures a capsule between its cap centres, without the caps: height 2 and
            // radius 0.5 give 1.
            float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
            return std::make_unique<btCapsuleShape>(s.radius, cyl);
        }
        case ColliderShape::Kind::Mesh: {
            // A mesh without a single full triangle, or a caller without storage, gets a shape
            // that touches nothing.
            if (!s.mesh || s.mesh->indices.size() < 3 || !meshVerts) return std::make_unique<btEmptyShape>();
            meshVerts->clear();
            // The scale is baked into the copied vertices, so a new scale needs a new shape.
            for (auto& v : s.mesh->vertices) {
                glm::vec3 w = v * s.meshScale;
                meshVerts->insert(meshVerts->end(), {w.x, w.y, w.z});
            }
            *meshIdx = s.mesh->indices;
            btIndexedMesh im;
            // Whole triangles only: 7 indices make 2 triangles and the last index is ignored.
            im.m_numTriangles = static_cast<int>(meshIdx->size() / 3);
            im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(meshIdx->data());
            im.m_triangleIndexStride = 3 * sizeof(int);
            im.m_numVertices = static_cast<int>(s.mesh->vertices.size());
            im.m_vertexBase = reinterpret_cast<const unsigned char*>(meshVerts->data());
            im.m_vertexStride = 3 * sizeof(btScalar);
            im.m_indexType = PHY_INTEGER;
            im.m_vertexType = PHY_FLOAT;
            *meshIface = std::make_unique<btTriangleIndexVertexArray>();
            (*meshIface)->addIndexedMesh(im, PHY_INTEGER);
            // The constructor builds the triangle tree from the arrays, so they must be filled by
            // now.
            return std::make_unique<btBvhTriangleMeshShape>(meshIface->get(), true);
        }
    }
    return std::make_unique<btEmptyShape>();
}

// Bullet gets raw pointers to the members passed here and to the filter, which this object owns.
PhysicsWorld::Impl::Impl() {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(ToBt(gravity));
    // Static AABBs are refreshed when their transform changes, not every step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // With all bits set every layer collides with every other; LoadSettings clears bits for
    // ignored pairs.
    matrix.fill(0xffffffffu);
}

// Colliders and rigid bodies outlive this world's bodies, so their back pointers are cleared
// first, and each object leaves the Bullet world before it is freed.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, b] : bodies) {
        for (auto& c : b->children)
            c.collider->SetBody(nullptr, 0);
        if (b->rigidbody && b->rigidbody->body() == b.get()) b->rigidbody->SetBody(nullptr);
        world->removeCollisionObject(b->object.get());
    }
    bodies.clear();
}

// Needs driver, order, kind and object to be set. The driven entry lets Sync find the body when
// its transform moves, and the static count tells Rebalance when enough has been added.
void PhysicsWorld::Impl::AddToWorld(PhysicsBody* b) {
    driven.emplace(b->driver, b->order);
    if (b->kind == PhysicsBody::Kind::Static) ++staticAdded;
    if (b->kind == PhysicsBody::Kind::Dynamic)
        world->addRigidBody(static_cast<btRigidBody*>(b->object.get()));
    else
        world->addCollisionObject(b->object.get());
}

// Gives one collider a body of its own, posed by the collider's transform and not by the
// simulation. With a rigid body the result is a kinematic follower, without one it is static, and
// a character controller keeps its own kind in both cases.
void PhysicsWorld::Impl::BuildStandalone(Collider* c, Rigidbody* rb) {
    auto b = std::make_unique<PhysicsBody>();
    b->controller = dynamic_cast<CharacterController*>(c);
    b->kind = b->controller ? PhysicsBody::Kind::Controller
                            : (rb ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Static);
    b->rigidbody = rb;
    BodyChild ch;
    ch.collider = c;
    ch.pose = c->ComputePose();
    ch.layer = c->gameObject()->layer();
    // A controller is kept solid even when its collider is flagged as a trigger.
    ch.trigger = c->isTrigger() && !b->controller;
    b->shape = MakeBtShape(ch.pose.shape, &b->meshVertices, &b->meshIndices, &b->meshInterface);
    b->object = std::make_unique<btCollisionObject>();
    b->object->setCollisionShape(b->shape.get());
    b->object->setWorldTransform(ToBt(ch.pose.position, ch.pose.rotation));
    // The pointer stays good after the unique_ptr moves into bodies, because only the ownership
    // moves and not the PhysicsBody itself.
    b->object->setUserPointer(b.get());
    int flags = b->object->getCollisionFlags();
    if (ch.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b->kind == PhysicsBody::Kind::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep, static geometry keeps its broadphase box until it is moved (see SyncBody).
        b->object->setActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Kept awake so that Bullet, which skips the boxes of sleeping objects, refreshes this one
        // in each step.
        b->object->setActivationState(DISABLE_DEACTIVATION);
    }
    b->object->setCollisionFlags(flags);
    b->object->setFriction(0.6f);
    // The collider's own transform drives the body even under a rigid body, so moving just the
    // child is noticed too.
    b->driver = c->transform()->instanceId();
    // Recording the current matrix and layer makes the next Sync find nothing to do for a body
    // that has not moved since.
    b->syncMatrix = c->transform()->localToWorldMatrix();
    b->syncLayer = ch.layer;
    b->layer = ch.layer;
    b->trigger = ch.trigger;
    b->order = c->instanceId();
    b->children.push_back(ch);
    c->SetBody(b.get(), 0);
    AddToWorld(b.get());
    // std::move is only a cast, so the key can still be read through b in the same statement.
    bodies[b->order] = std::move(b);
}

// Merges the solid colliders attached to the rigid body into one Bullet compound placed at their
// common centre. The caller must have destroyed the earlier bodies of these colliders, as
// RebuildRigidbody does.
void PhysicsWorld::Impl::BuildDynamic(Rigidbody* rb) {
    Transform* t = rb->transform();
    std::vector<Collider*> compound;
    for (auto* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        // Colliders below a nested rigid body also turn up in this list, but belong to that one.
        if (!c->registered() || c->attachedRigidbody() != rb) continue;
        // Triggers, meshes and controllers cannot be parts of a simulated compound: they follow it.
        if (c->isTrigger() || dynamic_cast<MeshCollider*>(c) || dynamic_cast<CharacterController*>(c))
            BuildStandalone(c, rb);
        else
            compound.push_back(c);
    }
    // A fixed child order keeps the compound, and with it the simulation, independent of the order
    // of the hierarchy.
    std::sort(compound.begin(), compound.end(),
              [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });

    auto b = std::make_unique<PhysicsBody>();
    b->kind = PhysicsBody::Kind::Dynamic;
    b->rigidbody = rb;
    b->order = rb->instanceId();
    b->layer = rb->gameObject()->layer();
    b->syncLayer = b->layer;
    b->driver = t->instanceId();
    b->syncMatrix = t->localToWorldMatrix();
    glm::vec3 objPos = t->position();
    glm::quat objRot = t->rotation();
    glm::vec3 com(0.0f);
    // The centre of mass is the plain average of the collider positions, not weighted by size.
    // Colliders at x = 0 and x = 2 on an unrotated object at x = 0 give a centre at 1 and a
    // comOffset of (1, 0, 0).
    for (auto* c : compound) {
        BodyChild ch;
        ch.collider = c;
        ch.pose = c->ComputePose();
        ch.layer = c->gameObject()->layer();
        com += ch.pose.position;
        b->children.push_back(ch);
    }
    if (!compound.empty())
        com /= static_cast<float>(compound.size());
    else
        com = objPos;
    // Stored in the object's rotated frame without scale, so the object's position is the body's
    // position minus rotation * comOffset; WriteBackDynamic and SyncBody both depend on this.
    b->comOffset = glm::inverse(objRot) * (com - objPos);
    btTransform bodyXf = ToBt(com, objRot);
    // Brings the world poses of the colliders into the body's frame for addChildShape.
    btTransform inv = bodyXf.inverse();

    btVector3 inertia(0, 0, 0);
    float mass = rb->mass();
    // Stays at this huge value when there are no colliders, which the test before the continuous
    // collision setup relies on.
    float minDim = 1e30f;
    if (b->children.empty()) {
        b->shape = std::make_unique<btEmptyShape>();
        // Without a shape to derive it from, inertia is simply the mass about each axis, so torque
        // still has a finite effect.
        inertia = btVector3(1, 1, 1) * mass;
    } else {
        auto cs = std::make_unique<btCompoundShape>(false, static_cast<int>(b->children.size()));
        for (auto& ch : b->children) {
            // No mesh storage is needed, because mesh colliders were sent to BuildStandalone
            // above.
            auto child = MakeBtShape(ch.pose.shape, nullptr, nullptr, nullptr);
            btVector3 lo, hi;
            child->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 ext = hi - lo;
            minDim = std::min({minDim, ext.x(), ext.y(), ext.z()});
            cs->addChildShape(inv * ToBt(ch.pose.position, ch.pose.rotation), child.get());
            // The compound holds raw pointers to its children; childShapes is what keeps them
            // alive.
            b->childShapes.push_back(std::move(child));
        }
        cs->calculateLocalInertia(mass, inertia);
        b->shape = std::move(cs);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape.get(), inertia);
    info.m_startWorldTransform = bodyXf;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(b.get());
    // Otherwise adding the body to the world would overwrite its gravity, which ApplyProperties
    // sets per body to honour useGravity.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b->children.empty())
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (minDim < 1e29f) {
        // Small fast things (a thrown cupcake) would tunnel through walls without this.
        body->setCcdMotionThreshold(minDim * 0.5f);
        // The swept sphere stays inside the thinnest part. A smallest extent of 0.2 gives a radius
        // of 0.08, and the sweep starts once a step moves the body more than 0.1.
        body->setCcdSweptSphereRadius(minDim * 0.4f);
    }
    // DestroyBody saved the velocities here, so a rebuild in mid-flight keeps the motion.
    body->setLinearVelocity(ToBt(rb->pendingVelocity()));
    body->setAngularVelocity(ToBt(rb->pendingAngularVelocity()));
    b->object = std::move(body);
    // The index ties each collider to its place in both children and the compound, so children
    // must not be reordered afterwards.
    for (size_t i = 0; i < b->children.size(); ++i)
        b->children[i].collider->SetBody(b.get(), static_cast<int>(i));
    rb->SetBody(b.get());
    AddToWorld(b.get());
    PhysicsBody* raw = b.get();
    bodies[b->order] = std::move(b);
    ApplyProperties(*raw);
}

// Pushes settings that need no new shape into the live body. Bodies that are not dynamic have
// nothing to set and are left alone.
void PhysicsWorld::Impl::ApplyProperties(PhysicsBody& b) {
    if (b.kind != PhysicsBody::Kind::Dynamic || !b.rigidbody) return;
    auto* body = static_cast<btRigidBody*>(b.object.get());
    Rigidbody* rb = b.rigidbody;
    btVector3 inertia(1, 1, 1);
    if (auto* cs = dynamic_cast<btCompoundShape*>(b.shape.get()))
        cs->calculateLocalInertia(rb->mass(), inertia);
    else
        inertia *= rb->mass();
    body->setMassProps(rb->mass(), inertia);
    // The world-space inertia is derived from the local one just set and would otherwise stay
    // stale until the next step.
    body->updateInertiaTensor();
    body->setDamping(DampingFromDrag(rb->drag()), DampingFromDrag(rb->angularDrag()));
    body->setGravity(rb->useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    // A set freeze bit becomes a factor of 0, which cancels motion on that axis; a clear bit
    // becomes 1.
    int k = rb->constraints();
    body->setLinearFactor(
        btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    body->setAngularFactor(
        btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    // A sleeping body would not react to new gravity or constraints until something touched it.
    body->activate(true);
}

// Detaches the body from its colliders and its rigid body, wakes its neighbours, takes it out of
// Bullet and frees it. The pointer, and any reference to the body, is dead afterwards; null is
// accepted.
void PhysicsWorld::Impl::DestroyBody(PhysicsBody* b) {
    if (!b) return;
    for (auto& c : b->children)
        if (c.collider->body() == b) c.collider->SetBody(nullptr, 0);
    // Followers share the rigid body but are not its body(), so this runs only for the simulated
    // compound, which makes the cast valid. The velocities are parked for the next BuildDynamic.
    if (b->rigidbody && b->rigidbody->body() == b) {
        auto* body = static_cast<btRigidBody*>(b->object.get());
        b->rigidbody->SetPendingMotion(ToGlm(body->getLinearVelocity()), ToGlm(body->getAngularVelocity()));
        b->rigidbody->SetBody(nullptr);
    }
    // Bodies resting on what goes away must fall.
    if (auto* proxy = b->object->getBroadphaseHandle()) {
        // The search needs the box of this body, so it has to come before the removal from the
        // world.
        QueryFilter all;
        std::vector<PhysicsBody*> near;
        Candidates(ToGlm(proxy->m_aabbMin), ToGlm(proxy->m_aabbMax), all, near);
        for (auto* n : near)
            if (n != b && n->kind == PhysicsBody::Kind::Dynamic) n->object->activate(true);
    }
    world->removeCollisionObject(b->object.get());
    // Several bodies can share a driver, for instance two colliders on one object, so only the
    // entry with this order is erased.
    auto [lo, hi] = driven.equal_range(b->driver);
    for (auto it = lo; it != hi; ++it)
        if (it->second == b->order) {
            driven.erase(it);
            break;
        }
    bodies.erase(b->order);
}

// Works for a new, changed or unregistered rigid body. Velocity survives through the pending
// motion that DestroyBody stores and BuildDynamic reads.
void PhysicsWorld::Impl::RebuildRigidbody(Rigidbody* rb) {
    // Every body the rigid body drives goes, then comes back in its current form.
    std::vector<PhysicsBody*> old;
    // Collected first, because DestroyBody erases from the map being walked.
    for (auto& [id, b] : bodies)
        if (b->rigidbody == rb) old.push_back(b.get());
    for (auto* b : old)
        DestroyBody(b);
    std::vector<Collider*> attached;
    for (auto* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->registered() && c->attachedRigidbody() == rb) attached.push_back(c);
    // A collider attached to this rigid body may still sit in another one's compound. That
    // compound goes as a whole, so its owner is noted and rebuilt at the end without the collider.
    std::set<Rigidbody*> others;
    for (auto* c : attached) {
        // Read afresh for each collider: destroying a compound clears the pointer of all its
        // colliders, so the next one from it is skipped.
        PhysicsBody* b = c->body();
        if (!b) continue;
        if (b->kind == PhysicsBody::Kind::Dynamic && b->rigidbody != rb) others.insert(b->rigidbody);
        DestroyBody(b);
    }
    // An unregistered rigid body ends here with its bodies gone, and its colliders are left for
    // the caller to place.
    if (rb->registered()) {
        if (rb->isKinematic()) {
            for (auto* c : attached)
                BuildStandalone(c, rb);
        } else {
            BuildDynamic(rb);
        }
    }
    for (auto* o : others)
        if (o->registered()) RebuildRigidbody(o);
}

// Turns the list of changed transforms into the ids of the bodies to update. Ids are used and not
// pointers, because syncing one body may destroy or rebuild others in the list.
void PhysicsWorld::Impl::Sync() {
    Transform::TakeChanged(changed);
    if (!changed.empty()) {
        // A change moves everything below the changed transform.
        due.clear();
        thread_local std::vector<const Transform*> stack;
        for (auto& r : changed) {
            // A changed entry may be null by the time it is read.
            if (!r) continue;
            stack.push_back(r.get());
            while (!stack.empty()) {
                const Transform* t = stack.back();
                stack.pop_back();
                auto [lo, hi] = driven.equal_range(t->instanceId());
                for (auto it = lo; it != hi; ++it)
                    due.push_back(it->second);
                stack.insert(stack.end(), t->children().begin(), t->children().end());
            }
        }
        changed.clear();
        // Creation order, once each: a sync may rebuild a body, and rebuilds stay deterministic.
        std::sort(due.begin(), due.end());
        due.erase(std::unique(due.begin(), due.end()), due.end());
        // A body may have vanished in an earlier turn of this loop, so each id is looked up again.
        for (auto id : due)
            if (auto it = bodies.find(id); it != bodies.end()) SyncBody(*it->second, false);
    }
    // Runs even when no transform changed, since new static colliders are counted without one.
    Rebalance(false);
}

// Force lifts the batch limit but not the other two conditions. The count builds up between calls,
// so 20 static bodies and later 12 more reach 32 and trigger the work.
void PhysicsWorld::Impl::Rebalance(bool force) {
    // Small batches (a door's collider coming back) are inserted well enough by Bullet itself.
    constexpr int kBatch = 32;
    if (stepping || staticAdded == 0 || (!force && staticAdded < kBatch)) return;
    staticAdded = 0;
    // Bullet files a new proxy in its dynamic tree and moves it to the fixed tree, one insertion
    // at a time, once it has kept still through every stage of its collide pass: run those passes
    // now, then rebuild both trees top-down (bottom-up below 32 leaves: rays through the 2,000
    // crates of the benchmark field cost about a tenth less than with Bullet's default of 128).
    for (int i = 0; i < btDbvtBroadphase::STAGECOUNT; ++i)
        broadphase.collide(&dispatcher);
    for (auto& tree : broadphase.m_sets)
        tree.optimizeTopDown(32);
}

// Brings one body to its driver's current transform, in place where possible and by a rebuild
// where the layer or the shape changed. The body may be gone on return, so callers must not use
// the reference again.
void PhysicsWorld::Impl::SyncBody(PhysicsBody& b, bool force) {
    bool dynamic = b.kind == PhysicsBody::Kind::Dynamic;
    if (!dynamic && b.children.empty()) return;
    Transform* driver = dynamic ? b.rigidbody->transform() : b.children[0].collider->transform();
    glm::mat4 m = driver->localToWorldMatrix();
    int layer = driver->gameObject()->layer();
    // The comparison is exact. It works because WriteBackDynamic stores the matrix as read back
    // from the transform, so motion that came from the simulation is not mistaken for a move by
    // the game.
    if (!force && m == b.syncMatrix && layer == b.syncLayer) return;
    if (layer != b.syncLayer) {
        // A layer change re-files the body so the pair filter sees the new layer.
        if (dynamic) {
            RebuildRigidbody(b.rigidbody);
            return;
        }
        // The collider and the rigid body are copied out first, because DestroyBody frees b.
        Collider* c = b.children[0].collider;
        Rigidbody* rb = b.rigidbody;
        DestroyBody(&b);
        BuildStandalone(c, rb);
        return;
    }
    b.syncMatrix = m;
    if (dynamic) {
        // Scaling the object changes the collider shapes, which a new body transform cannot
        // express.
        for (auto& ch : b.children)
            if (!(ch.collider->ComputePose().shape == ch.pose.shape)) {
                RebuildRigidbody(b.rigidbody);
                return;
            }
        glm::vec3 objPos(m[3]);
        glm::quat objRot = driver->rotation();
        // The body's origin is the centre of mass, so the stored offset is added in the new
        // rotation; WriteBackDynamic does the reverse.
        btTransform xf = ToBt(objPos + objRot * b.comOffset, objRot);
        auto* body = static_cast<btRigidBody*>(b.object.get());
        body->setWorldTransform(xf);
        // With both transforms equal, the jump is not taken for motion between the old place and
        // the new one.
        body->setInterpolationWorldTransform(xf);
        body->activate(true);
        world->updateSingleAabb(body);
        auto* cs = dynamic_cast<btCompoundShape*>(b.shape.get());
        // Rays test the child poses and not the compound, so these must follow at once. A body
        // without colliders has no compound and skips the loop.
        for (size_t i = 0; cs && i < b.children.size(); ++i) {
            btTransform cw = xf * cs->getChildTransform(static_cast<int>(i));
            b.children[i].pose.position = ToGlm(cw.getOrigin());
            b.children[i].pose.rotation = ToGlm(cw.getRotation());
        }
        return;
    }
    BodyChild& ch = b.children[0];
    ColliderPose pose = ch.collider->ComputePose();
    if (!(pose.shape == ch.pose.shape)) {
        Collider* c = ch.collider;
        Rigidbody* rb = b.rigidbody;
        DestroyBody(&b);
        BuildStandalone(c, rb);
        return;
    }
    ch.pose = pose;
    b.object->setWorldTransform(ToBt(pose.position, pose.rotation));
    b.object->setInterpolationWorldTransform(b.object->getWorldTransform());
    // Sleeping static objects get no box update during a step, so without this call queries and
    // pairs would still use the old place.
    world->updateSingleAabb(b.object.get());
}

// Copies the result of a step to the transforms and the child poses. Each write marks the
// transform as changed, and that is how the Sync that follows finds the triggers and meshes below
// it.
void PhysicsWorld::Impl::WriteBackDynamic() {
    auto& simulated = world->getNonStaticRigidBodies();
    for (int k = 0; k < simulated.size(); ++k) {
        btRigidBody* body = simulated[k];
        PhysicsBody* bp = BodyOf(body);
        // A sleeping body has not moved, so its transform is left untouched and causes no sync
        // work.
        if (!bp || bp->kind != PhysicsBody::Kind::Dynamic || !body->isActive()) continue;
        PhysicsBody& b = *bp;
        const btTransform& xf = body->getWorldTransform();
        glm::quat rot = ToGlm(xf.getRotation());
        Transform* t = b.rigidbody->transform();
        t->setPosition(ToGlm(xf.getOrigin()) - rot * b.comOffset);
        t->setRotation(rot);
        // Without this the next Sync would see a difference, place the body again and wake it, and
        // nothing could fall asleep.
        b.syncMatrix = t->localToWorldMatrix();
        auto* cs = dynamic_cast<btCompoundShape*>(b.shape.get());
        for (size_t i = 0; cs && i < b.children.size(); ++i) {
            btTransform cw = xf * cs->getChildTransform(static_cast<int>(i));
            b.children[i].pose.position = ToGlm(cw.getOrigin());
            b.children[i].pose.rotation = ToGlm(cw.getRotation());
        }
    }
}

// The velocity a body had going into the step, before contacts changed it. Static and kinematic
// bodies count as standing still.
glm::vec3 StepVelocity(const PhysicsBody& b) {
    if (b.controller) return b.controller->velocity();
    return b.kind == PhysicsBody::Kind::Dynamic ? b.preStepVelocity : glm::vec3(0.0f);
}

// Finds bodies whose broadphase box overlaps the given one. The shapes themselves may still be
// apart, so callers needing exact contact must test further. Sorting by order makes the result
// independent of the tree layout.
void PhysicsWorld::Impl::Candidates(const glm::vec3& min, const glm::vec3& max, const QueryFilter& f,
                                    std::vector<PhysicsBody*>& out) {
    struct Cb final : btBroadphaseAabbCallback {
        const QueryFilter& f;
        std::vector<PhysicsBody*>& out;
        Cb(const QueryFilter& f, std::vector<PhysicsBody*>& o) : f(f), out(o) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (b && f.PassesBody(*b)) out.push_back(b);
            // Returning true tells Bullet to go on to the next box.
            return true;
        }
    } cb(f, out);
    out.clear();
    broadphase.aabbTest(ToBt(min), ToBt(max), cb);
    std::sort(out.begin(), out.end(), [](PhysicsBody* a, PhysicsBody* b) { return a->order < b->order; });
}

// --- the subsystem -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().Get<PhysicsWorld>();
}

// Creates the world on first use. A faulty settings file is logged but does not stop it: the valid
// fields apply and the rest keep their defaults.
PhysicsWorld& PhysicsWorld::Get() {
    if (auto* w = Find()) return *w;
    auto& engine = Engine::Current();
    auto w = std::make_unique<PhysicsWorld>();
    auto file = engine.config().dataDir / "project" / "physics.json";
    if (std::filesystem::exists(file))
        if (auto s = w->LoadSettings(file); !s) Log::Error("{}", s.error());
    // Taken before the move, which leaves w empty.
    PhysicsWorld* raw = w.get();
    engine.AddSubsystem(std::move(w));
    return *raw;
}

// Gathers all problems into one error, a line for each, instead of stopping at the first. Valid
// fields take effect even when an error is returned; a file that cannot be read changes nothing.
Status PhysicsWorld::LoadSettings(const std::filesystem::path& file) {
    auto j = ReadJsonFile(file);
    if (!j) return Error{j.error()};
    const std::string where = file.string();
    auto& im = *impl_;
    std::string errors;
    auto fail = [&](const std::string& path, const std::string& msg) {
        errors += (errors.empty() ? "" : "\n") + where + ": " + path + ": " + msg;
    };
    if (auto it = j->find("gravity"); it != j->end()) {
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number()) {
            im.gravity = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
            im.world->setGravity(ToBt(im.gravity));
        } else {
            fail("/gravity", "expected an array of 3 numbers");
        }
    }
    if (auto it = j->find("queriesHitTriggers"); it != j->end()) {
        if (it->is_boolean())
            im.queriesHitTriggers = it->get<bool>();
        else
            fail("/queriesHitTriggers", "expected a boolean");
    }
    if (auto it = j->find("ignoreCollisions"); it != j->end()) {
        if (!it->is_array()) {
            fail("/ignoreCollisions", "expected an array of [layer, layer] pairs");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& p = (*it)[i];
                std::string path = "/ignoreCollisions/" + std::to_string(i);
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
                    fail(path, "expected a pair of layer names");
                    continue;
                }
                // Turns a name into layer numbers, with "*" standing for all 32. An unknown name
                // reports an error and gives an empty list, so the loops below clear nothing for
                // it.
                auto layerSet = [&](const std::string& name, int k) {
                    std::vector<int> out;
                    if (name == "*") {
                        for (int l = 0; l < 32; ++l)
                            out.push_back(l);
                    } else if (int l = Layers::NameToLayer(name); l >= 0) {
                        out.push_back(l);
                    } else {
                        fail(path + "/" + std::to_string(k), "unknown layer \"" + name + "\"");
                    }
                    return out;
                };
                for (int a : layerSet(p[0].get<std::string>(), 0))
                    for (int b : layerSet(p[1].get<std::string>(), 1)) {
                        // Both directions are cleared to keep the matrix symmetric: ignoring
                        // layers 3 and 8 clears bit 8 in row 3 and bit 3 in row 8.
                        im.matrix[static_cast<size_t>(a)] &= ~(1u << b);
                        im.matrix[static_cast<size_t>(b)] &= ~(1u << a);
                    }
            }
        }
    }
    // Unknown keys are reported so that a misspelt setting does not go unnoticed.
    for (auto& [key, v] : j->items())
        if (key != "gravity" && key != "queriesHitTriggers" && key != "ignoreCollisions")
            fail("/" + key, "unknown field");
    if (!errors.empty()) return Error{errors};
    return {};
}

// Returns a copy of the pointers, so callers can add or remove colliders while looping over it.
std::vector<Collider*> PhysicsWorld::colliders() const {
    std::vector<Collider*> out;
    out.reserve(impl_->colliders.size());
    for (auto& [id, c] : impl_->colliders)
        out.push_back(c);
    return out;
}

PhysicsWorld::TreeStats PhysicsWorld::treeStats() const {
    const auto& sets = impl_->broadphase.m_sets;
    // An empty tree counts as depth 0.
    auto depth = [](const btDbvt& t) { return t.m_root ? btDbvt::maxdepth(t.m_root) : 0; };
    return {sets[btDbvtBroadphase::FIXED_SET].m_leaves, depth(sets[btDbvtBroadphase::FIXED_SET]),
            sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves, depth(sets[btDbvtBroadphase::DYNAMIC_SET])};
}

// A collider with a rigid body forces a rebuild of the whole body, because mass centre and inertia
// depend on all parts. RebuildRigidbody takes registered colliders only, so c must already count
// as registered.
void PhysicsWorld::AddCollider(Collider* c) {
    auto& im = *impl_;
    im.colliders[c->instanceId()] = c;
    if (Rigidbody* rb = c->attachedRigidbody())
        im.RebuildRigidbody(rb);
    else
        im.BuildStandalone(c, nullptr);
}

// Expects c to be unregistered already, or the rebuild would pick it up again.
void PhysicsWorld::RemoveCollider(Collider* c) {
    auto& im = *impl_;
    im.OrphanTouches(c);
    im.colliders.erase(c->instanceId());
    PhysicsBody* b = c->body();
    if (!b) return;
    if (b->kind == PhysicsBody::Kind::Dynamic) {
        // Read before DestroyBody frees b. The remaining colliders lost their body along with c
        // and get a new one from the rebuild.
        Rigidbody* rb = b->rigidbody;
        im.DestroyBody(b);
        im.RebuildRigidbody(rb);
    } else {
        im.DestroyBody(b);
    }
}

// Rebuilds whatever holds the collider. One without a body is skipped.
void PhysicsWorld::ColliderChanged(Collider* c) {
    auto& im = *impl_;
    PhysicsBody* b = c->body();
    if (!b) return;
    Rigidbody* rb = b->rigidbody;
    if (rb) {
        im.RebuildRigidbody(rb);
    } else {
        im.DestroyBody(b);
        im.BuildStandalone(c, nullptr);
    }
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    auto& im = *impl_;
    // A body inside another one takes its colliders from the outer body.
    if (Transform* p = rb->transform()->parent())
        for (Transform* t = p; t; t = t->parent())
            if (auto* outer = t->gameObject()->GetComponent<Rigidbody>(); outer && outer->registered()) {
                im.RebuildRigidbody(outer);
                break;
            }
    im.RebuildRigidbody(rb);
}

// The colliders left without a body pass to the next rigid body above them, or become static when
// there is none.
void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    auto& im = *impl_;
    im.RebuildRigidbody(rb);  // unregistered: destroys its bodies only
    std::set<Rigidbody*> outers;
    for (auto* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        // A collider that still has a body belongs to another rigid body and is not affected.
        if (!c->registered() || c->body()) continue;
        if (Rigidbody* outer = c->attachedRigidbody())
            outers.insert(outer);
        else
            im.BuildStandalone(c, nullptr);
    }
    // The set makes each outer body rebuild once, however many colliders it takes over.
    for (auto* outer : outers)
        im.RebuildRigidbody(outer);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb) {
    auto& im = *impl_;
    PhysicsBody* b = rb->body();
    bool wantDynamic = !rb->isKinematic();
    bool isDynamic = b && b->kind == PhysicsBody::Kind::Dynamic;
    // Dynamic and kinematic forms use different Bullet objects, so switching between them needs a
    // rebuild; other settings are applied in place.
    if (wantDynamic != isDynamic) {
        im.RebuildRigidbody(rb);
        return;
    }
    if (b) im.ApplyProperties(*b);
    // The pair filter reads detectCollisions when pairs are made: refile the bodies.
    for (auto& [id, body] : im.bodies)
        if (body->rigidbody == rb)
            im.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->object->getBroadphaseHandle(),
                                                                         &im.dispatcher);
}

// Updates the compound and all followers at once, even if their matrices compare equal. The keys
// are collected first because SyncBody may rebuild bodies and alter the map.
void PhysicsWorld::RigidbodyMoved(Rigidbody* rb) {
    auto& im = *impl_;
    std::vector<int64_t> keys;
    for (auto& [id, b] : im.bodies)
        if (b->rigidbody == rb) keys.push_back(id);
    for (auto id : keys)
        if (auto it = im.bodies.find(id); it != im.bodies.end()) im.SyncBody(*it->second, true);
}

// Lets queries made between fixed steps see where the game has moved things.
void PhysicsWorld::PollInput() {
    impl_->Sync();
}

// The order matters: game changes go in first, the simulation runs, results come out, followers
// catch up, and touches are gathered once transforms and bodies agree.
void PhysicsWorld::FixedStep(float dt) {
    auto& im = *impl_;
    im.Sync();
    // Contacts change velocities during the step, so the incoming ones are saved now for
    // StepVelocity.
    auto& simulated = im.world->getNonStaticRigidBodies();
    for (int i = 0; i < simulated.size(); ++i)
        if (PhysicsBody* b = BodyOf(simulated[i]))
            b->preStepVelocity = ToGlm(simulated[i]->getLinearVelocity());
    // Holds Rebalance off while Bullet is working with the trees.
    im.stepping = true;
    // Zero substeps makes Bullet advance once by exactly dt, without its own accumulator or
    // interpolation.
    im.world->stepSimulation(dt, 0, dt);
    im.stepping = false;
    im.WriteBackDynamic();
    // Followers (triggers and meshes under a moving body) catch up with their parents.
    im.Sync();
    std::map<TouchKey, Touch> now;
    im.CollectTouches(now);
    im.DispatchEvents(now);
}

void PhysicsWorld::AfterUpdate() {}

// Forces the rebuild, so even fewer than 32 new static bodies are sorted into the trees now.
void PhysicsWorld::ScenesChanged() {
    impl_->Rebalance(true);
}

}  // namespace engine
