#pragma once
#include "engine/physics/collider.h"

namespace engine {

// `height` is end to end, caps included; `direction` is the axis (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
    ENGINE_TYPE(CapsuleCollider, Collider)
  public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape shape(const glm::vec3& lossyScale) const override;
    void Serialize(Archive& a) override;

  protected:
    glm::vec3 localCenter() const override { return center_; }

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Shape values shared by the capsule collider and the character controller.
ColliderShape MakeCapsuleShape(float radius, float height, int direction, const glm::vec3& lossyScale);

}  // namespace engine
