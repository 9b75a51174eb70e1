/*
 * Keeps a body's settings and motion on the component and passes changes on to the physics world.
 * While a dynamic Bullet body is attached, velocities are read from and written to it; otherwise
 * the stored fields answer and hold motion for later. Most setters store a value and then call
 * Changed(), which reaches the world only between OnEnable and OnDisable. Forces go straight to
 * the Bullet body and wake it first.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_internal.h"

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody);

namespace {
// Gives null for a missing or non-dynamic body, so callers fall back to stored values or do
// nothing. The kind check is also what makes the cast to btRigidBody valid.
btRigidBody* Dynamic(PhysicsBody* b) {
    if (!b || b->kind != PhysicsBody::Kind::Dynamic) return nullptr;
    return static_cast<btRigidBody*>(b->object.get());
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (!registered_) return;
    registered_ = false;
    // Find() rather than Get(), since Get() would create a world during teardown just to remove
    // this body from it.
    if (auto* w = PhysicsWorld::Find()) w->RemoveRigidbody(this);
}

void Rigidbody::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().AddRigidbody(this);
}

void Rigidbody::OnDisable() {
    if (!registered_) return;
    // Keep the motion for when the body comes back.
    if (auto* rb = Dynamic(body_)) {
        velocity_ = ToGlm(rb->getLinearVelocity());
        angularVelocity_ = ToGlm(rb->getAngularVelocity());
    }
    registered_ = false;
    if (auto* w = PhysicsWorld::Find()) w->RemoveRigidbody(this);
}

void Rigidbody::Changed() {
    if (registered_)
        if (auto* w = PhysicsWorld::Find()) w->RigidbodyChanged(this);
}

void Rigidbody::setMass(float m) {
    // The floor keeps later divisions by mass_ finite; zero, negative and NaN input all become
    // 1e-7.
    mass_ = m > 1e-7f ? m : 1e-7f;
    Changed();
}
void Rigidbody::setDrag(float d) {
    drag_ = d;
    Changed();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = d;
    Changed();
}
void Rigidbody::setUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    Changed();
}
void Rigidbody::setIsKinematic(bool k) {
    if (isKinematic_ == k) return;
    // The live velocity must be taken before the flag changes and the world is told, while the
    // body is still dynamic.
    if (auto* rb = Dynamic(body_)) velocity_ = ToGlm(rb->getLinearVelocity());
    isKinematic_ = k;
    Changed();
}
void Rigidbody::setConstraints(int flags) {
    constraints_ = flags;
    Changed();
}
void Rigidbody::setDetectCollisions(bool d) {
    if (detectCollisions_ == d) return;
    detectCollisions_ = d;
    Changed();
}

glm::vec3 Rigidbody::velocity() const {
    if (auto* rb = Dynamic(body_)) return ToGlm(rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (auto* rb = Dynamic(body_)) {
        rb->setLinearVelocity(ToBt(v));
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // effect.
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* rb = Dynamic(body_)) return ToGlm(rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (auto* rb = Dynamic(body_)) {
        rb->setAngularVelocity(ToBt(w));
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::position() const {
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    transform()->setPosition(p);
    if (registered_)
        if (auto* w = PhysicsWorld::Find()) w->RigidbodyMoved(this);
}

void Rigidbody::MoveRotation(const glm::quat& r) {
    transform()->setRotation(r);
    if (registered_)
        if (auto* w = PhysicsWorld::Find()) w->RigidbodyMoved(this);
}

void Rigidbody::SetPendingMotion(const glm::vec3& v, const glm::vec3& w) {
    velocity_ = v;
    angularVelocity_ = w;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    auto* rb = Dynamic(body_);
    if (!rb) {
        if (isKinematic_) return;
        // With no dynamic body, instant changes collect in the stored velocity: an impulse of 10
        // on mass 2 adds 5. Force and Acceleration need a step to act over, so they are dropped.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    rb->activate(true);
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor that Bullet applies to forces and
            // impulses, so it is multiplied in here to keep frozen axes still.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    auto* rb = Dynamic(body_);
    // Without a dynamic body the position is ignored and no spin results.
    if (!rb) return AddForce(force, mode);
    rb->activate(true);
    btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    // Bullet divides by mass, so mass-independent modes multiply by it first: acceleration 3 on
    // mass 2 becomes force 6, which yields 3 again.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rb->applyForce(f, rel);
    else
        rb->applyImpulse(f, rel);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    auto* rb = Dynamic(body_);
    if (!rb) return;
    rb->activate(true);
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the world inertia tensor cancels the inverse inertia Bullet applies,
            // leaving t as the angular acceleration.
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
}

void Rigidbody::Sleep() {
    if (auto* rb = Dynamic(body_)) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (auto* rb = Dynamic(body_)) rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (auto* rb = Dynamic(body_)) return !rb->isActive();
    return false;
}

void Rigidbody::Serialize(Archive& a) {
    Super::Serialize(a);
    a("mass", mass_);
    a("drag", drag_);
    a("angularDrag", angularDrag_);
    a("useGravity", useGravity_);
    a("isKinematic", isKinematic_);
    a("constraints", constraints_);
    a("detectCollisions", detectCollisions_);
    if (a.reading()) {
        // Loading writes mass_ directly, bypassing setMass, so the floor is repeated before
        // Changed() passes on all loaded fields at once.
        if (mass_ < 1e-7f) mass_ = 1e-7f;
        Changed();
    }
}

}  // namespace engine
