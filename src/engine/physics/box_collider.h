/*
 * A box-shaped Collider that stores its centre and size unscaled and applies the object's scale
 * when its shape is requested.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_TYPE(BoxCollider, Collider)
  public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);

    ColliderShape shape(const glm::vec3& lossyScale) const override;
    void Serialize(Archive& a) override;

  protected:
    glm::vec3 localCenter() const override { return center_; }

  private:
    glm::vec3 center_{0.0f};
    // Full edge lengths; shape() halves them, and negative values count by magnitude.
    glm::vec3 size_{1.0f};
};

}  // namespace engine
