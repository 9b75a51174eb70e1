#pragma once
// A link the navigation mesh cannot see by itself (a doorway, a jump). Its ends are
// startTransform/endTransform when set, otherwise startPoint/endPoint in the link's own space.
// It is part of every mesh built while it exists; switching it off (activated, the component's
// enabled flag or its object's activity) cuts it at once, and the state survives rebuilds.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class OffMeshLink;

enum class OffMeshLinkType { LinkTypeManual = 0, LinkTypeDropDown = 1, LinkTypeJumpAcross = 2 };

// An agent's view of the link it stands on, oriented in its direction of travel.
struct OffMeshLinkData {
    bool valid = false;
    bool activated = false;
    OffMeshLinkType linkType = OffMeshLinkType::LinkTypeManual;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    Ref<OffMeshLink> offMeshLink;
};

class OffMeshLink : public Behaviour {
    ENGINE_TYPE(OffMeshLink, Behaviour)
  public:
    ~OffMeshLink() override;

    bool activated() const { return activated_; }
    void setActivated(bool on);
    bool biDirectional() const { return biDirectional_; }
    void setBiDirectional(bool b) { biDirectional_ = b; }
    int area() const { return area_; }
    void setArea(int a) { area_ = a; }

    Transform* startTransform() const { return startTransform_.get(); }
    Transform* endTransform() const { return endTransform_.get(); }
    void setStartTransform(Transform* t) { startTransform_ = t; }
    void setEndTransform(Transform* t) { endTransform_ = t; }
    const glm::vec3& startPoint() const { return startPoint_; }
    const glm::vec3& endPoint() const { return endPoint_; }
    void setStartPoint(const glm::vec3& p) { startPoint_ = p; }
    void setEndPoint(const glm::vec3& p) { endPoint_ = p; }

    // World positions of the two ends.
    glm::vec3 startPosition() const;
    glm::vec3 endPosition() const;
    // True while agents may use it: activated, enabled and on an active object.
    bool usable() const;

    void Serialize(Archive& a) override;

  protected:
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Ref<Transform> startTransform_;
    Ref<Transform> endTransform_;
    glm::vec3 startPoint_{0.0f, 0.0f, -0.5f};
    glm::vec3 endPoint_{0.0f, 0.0f, 0.5f};
    bool biDirectional_ = true;
    bool activated_ = true;
    int area_ = 0;
    bool registered_ = false;
};

}  // namespace engine
