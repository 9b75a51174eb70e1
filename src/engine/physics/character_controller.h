#pragma once
// A capsule that moves by sweeps rather than by simulation: Move slides along walls, climbs steps
// up to stepOffset, refuses slopes steeper than slopeLimit and keeps skinWidth from surfaces.
// The capsule stays upright whatever the object's rotation (its centre is offset from the
// position without rotation). While disabled it neither moves nor collides, so a teleport is:
// disable, set the position, enable.
#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
    ENGINE_TYPE(CharacterController, Collider)
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float s) { stepOffset_ = s; }
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float w) { skinWidth_ = w; }
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float d) { minMoveDistance_ = d; }

    // Moves by `motion` (metres, world space) and returns what the capsule touched.
    int Move(const glm::vec3& motion);
    // Move with the speed in metres per second, plus gravity over this frame.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return (collisionFlags_ & kCollidedBelow) != 0; }
    int collisionFlags() const { return collisionFlags_; }
    glm::vec3 velocity() const { return velocity_; }

    ColliderShape shape(const glm::vec3& lossyScale) const override;
    void Serialize(Archive& a) override;

  protected:
    glm::vec3 localCenter() const override { return center_; }
    bool upright() const override { return true; }
    void OnEnable() override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    glm::vec3 center_{0.0f};
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    int collisionFlags_ = kCollidedNone;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
};

}  // namespace engine
