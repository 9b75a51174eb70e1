#pragma once
// Bullet side of the physics layer. Included only by the physics sources.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

class CharacterController;
class Rigidbody;

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& r) {
    return btTransform(ToBt(r), ToBt(p));
}

// One shape in a body, with the state the queries filter on.
struct BodyChild {
    Collider* collider = nullptr;
    ColliderPose pose;  // world pose as last synced
    int layer = 0;
    bool trigger = false;
};

struct PhysicsBody {
    enum class Kind { Static, Kinematic, Dynamic, Controller };
    Kind kind = Kind::Static;
    Rigidbody* rigidbody = nullptr;  // the attached body, also for static-kind followers
    CharacterController* controller = nullptr;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for dynamic bodies
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<BodyChild> children;
    int64_t driver = 0;          // instance id of the transform the body follows
    glm::mat4 syncMatrix{0.0f};  // localToWorld of the driving object at the last sync
    int syncLayer = -1;
    glm::vec3 comOffset{0.0f};        // dynamic: centre of mass in the rigid body's object frame
    glm::vec3 preStepVelocity{0.0f};  // dynamic bodies: taken before each step
    int64_t order = 0;
    int layer = 0;         // the driving object's layer
    bool trigger = false;  // every child is a trigger
    bool dynamicLike() const { return kind == Kind::Dynamic; }
    bool mover() const { return kind != Kind::Static || rigidbody != nullptr; }
};

// A body's velocity before the step, as collision callbacks report it.
glm::vec3 StepVelocity(const PhysicsBody& b);

// Which colliders a query looks at.
struct QueryFilter {
    uint32_t layerMask = 0xffffffffu;
    bool hitTriggers = true;
    const Collider* ignore = nullptr;  // the character controller's own capsule
    const PhysicsBody* only = nullptr;
    bool Passes(const BodyChild& c) const {
        if (c.collider == ignore) return false;
        if (c.trigger && !hitTriggers) return false;
        return (layerMask & (1u << c.layer)) != 0;
    }
    bool PassesBody(const PhysicsBody& b) const {
        if (only && &b != only) return false;
        for (auto& c : b.children)
            if (Passes(c)) return true;
        return false;
    }
};

inline PhysicsBody* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}
// The child a Bullet result refers to; compound children report their index, leaves -1.
inline const BodyChild* ChildOf(const PhysicsBody* b, int index) {
    if (!b || b->children.empty()) return nullptr;
    if (b->children.size() == 1) return &b->children[0];
    if (index < 0 || index >= static_cast<int>(b->children.size())) return nullptr;
    return &b->children[static_cast<size_t>(index)];
}

std::unique_ptr<btCollisionShape> MakeBtShape(const ColliderShape& s, std::vector<btScalar>* meshVerts,
                                              std::vector<int>* meshIdx,
                                              std::unique_ptr<btTriangleIndexVertexArray>* meshIface);
// Analytic closest point for primitive poses; meshes go over their triangles.
glm::vec3 ClosestPointOnPose(const ColliderPose& pose, const glm::vec3& p);
// Whether two box poses overlap, touching included (separating axes): Bullet's exact distance
// gives the same verdict, at many times the cost.
bool BoxesOverlap(const ColliderPose& a, const ColliderPose& b);

// Casts longer than this are cut to it.
constexpr float kMaxCastDistance = 1e5f;
// The world as queries see it: synced first when Physics::autoSyncTransforms is set.
PhysicsWorld::Impl& QueryWorld();
// A ray (unit `dir`) against one child of a body as last synced; `t` is 0 with the normal against
// the ray when the origin is inside a box, sphere or capsule.
bool RayChild(const PhysicsBody& b, const BodyChild& c, const glm::vec3& origin, const glm::vec3& dir,
              float maxDistance, float& t, glm::vec3& normal);
// Every ray query of the world: the nearest hit, or with `all` every hit sorted. Returns the count.
int CastRay(PhysicsWorld::Impl& w, const QueryFilter& f, const glm::vec3& origin, glm::vec3 dir,
            float maxDistance, bool all, std::vector<RaycastHit>& out);
// Nearest first; equal distances in creation order of the colliders.
void SortHits(std::vector<RaycastHit>& hits);
// Sweeps `shape` from `from` to `to` (its swept bounds `sweptMin`/`sweptMax`) against one body
// with Bullet's shape cast, reporting to `cb`.
void SweepBody(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               const btVector3& sweptMin, const btVector3& sweptMax, btCollisionObject& body,
               btCollisionWorld::ConvexResultCallback& cb);

// Colliders (not meshes) that contain the point, by creation order.
void QueryInside(PhysicsWorld::Impl& w, const glm::vec3& p, const QueryFilter& f,
                 std::vector<const BodyChild*>& out);
// Colliders overlapping a sphere, box or capsule, by creation order.
void QueryOverlap(PhysicsWorld::Impl& w, const ColliderPose& probe, const QueryFilter& f,
                  std::vector<const BodyChild*>& out);

struct ContactPointData {
    glm::vec3 point{0.0f};
    glm::vec3 normalTowardA{0.0f};
    float separation = 0.0f;
};

struct TouchKey {
    int64_t a, b;  // instance ids, a < b
    auto operator<=>(const TouchKey&) const = default;
};
struct Touch {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPointData> contacts;
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};  // before the step
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::map<int64_t, std::unique_ptr<PhysicsBody>> bodies;  // by order
    std::map<int64_t, Collider*> colliders;                  // registered, by instance id
    std::array<uint32_t, 32> matrix{};                       // per layer: layers it collides with
    bool queriesHitTriggers = true;
    bool autoSync = false;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::map<TouchKey, Touch> touching;
    // Exits for pairs whose collider went away, sent with the next step's callbacks.
    struct Orphan {
        Touch touch;
        bool toA, toB;
    };
    std::vector<Orphan> orphanExits;
    bool stepping = false;

    // Bodies by the instance id of the transform they follow, so that a sync looks only at what
    // moved (Transform::TakeChanged).
    std::unordered_multimap<int64_t, int64_t> driven;
    std::vector<Ref<Transform>> changed;
    std::vector<int64_t> due;
    // Static bodies added since the broadphase trees were last rebuilt.
    int staticAdded = 0;

    bool LayersCollide(int a, int b) const { return (matrix[static_cast<size_t>(a)] >> b) & 1u; }
    bool hitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

    // Structure.
    void BuildStandalone(Collider* c, Rigidbody* rb);
    void BuildDynamic(Rigidbody* rb);
    void DestroyBody(PhysicsBody* b);
    void RebuildRigidbody(Rigidbody* rb);
    void ApplyProperties(PhysicsBody& b);
    void AddToWorld(PhysicsBody* b);
    void UpdateFilter(PhysicsBody* b);
    // Transforms.
    void Sync();
    void SyncBody(PhysicsBody& b, bool force);
    void WriteBackDynamic();
    // Moves the static bodies into Bullet's fixed tree and rebuilds both trees balanced; `force`
    // does it for any pending addition, else only for a large batch.
    void Rebalance(bool force);
    // Events.
    void CollectTouches(std::map<TouchKey, Touch>& now);
    void DispatchEvents(std::map<TouchKey, Touch>& now);
    void OrphanTouches(Collider* gone);

    // Broadphase candidates overlapping a box, in creation order.
    void Candidates(const glm::vec3& min, const glm::vec3& max, const QueryFilter& f,
                    std::vector<PhysicsBody*>& out);
};

}  // namespace engine
