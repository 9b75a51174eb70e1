#pragma once
// Position, rotation and scale of a game object, local to its parent. World values are derived
// on demand from the parent chain.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Transform final : public Component {
    ENGINE_TYPE(Transform, Component)
  public:
    ~Transform() override;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Changed();
    }
    void setLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Changed();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Changed();
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
        setPosition(p);
        setRotation(r);
    }

    // Euler angles in degrees (applied Z, then X, then Y).
    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as moving objects between parents expects.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(const std::string& path) const;  // "Child/Grandchild"
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    void Serialize(Archive& a) override;

    // Transforms whose local pose, parent or object layer changed since the last call, each once,
    // in the order of their first change; the queue is empty afterwards. A change moves the
    // children too: the taker (the physics world, which mirrors world poses) looks below each.
    static void TakeChanged(std::vector<Ref<Transform>>& out);

  private:
    friend class GameObject;
    void Changed() {
        if (changedSlot_ < 0) Enqueue();
    }
    void Enqueue();
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    int changedSlot_ = -1;  // index in the changed queue, -1 when not in it
};

}  // namespace engine
