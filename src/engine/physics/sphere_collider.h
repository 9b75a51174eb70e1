#pragma once
#include "engine/physics/collider.h"

namespace engine {

// Radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
    ENGINE_TYPE(SphereCollider, Collider)
  public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void setRadius(float r);

    ColliderShape shape(const glm::vec3& lossyScale) const override;
    void Serialize(Archive& a) override;

  protected:
    glm::vec3 localCenter() const override { return center_; }

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
