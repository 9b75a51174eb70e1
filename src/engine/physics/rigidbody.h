#pragma once
// A rigid body drives the colliders of its object and of children without a body of their own.
// Dynamic bodies are simulated; kinematic ones follow their transform and push dynamic ones.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace engine {

struct PhysicsBody;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Bit flags; the values are those of the data files.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody : public Behaviour {
    ENGINE_TYPE(Rigidbody, Behaviour)
  public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);
    int constraints() const { return constraints_; }
    void setConstraints(int flags);
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool d);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& w);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Places the body at once (its transform and its physics body).
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& r);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Serialize(Archive& a) override;

    // Physics internals.
    PhysicsBody* body() const { return body_; }
    void SetBody(PhysicsBody* b) { body_ = b; }
    bool registered() const { return registered_; }
    // Velocity set before the body existed, applied when it is created.
    const glm::vec3& pendingVelocity() const { return velocity_; }
    const glm::vec3& pendingAngularVelocity() const { return angularVelocity_; }
    void SetPendingMotion(const glm::vec3& v, const glm::vec3& w);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Changed();
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = kFreezeNone;
    bool detectCollisions_ = true;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    PhysicsBody* body_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
