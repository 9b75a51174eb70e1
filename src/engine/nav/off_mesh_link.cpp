/*
 * Ties a link component to the navigation world: it registers once when attached and leaves on
 * destruction, so a disabled link stays known. Enabling, disabling and switching activation all
 * report through the same world call, which updates the meshes.
 */
#include "engine/nav/off_mesh_link.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_world.h"

namespace engine {

ENGINE_REGISTER_TYPE(OffMeshLink);

OffMeshLink::~OffMeshLink() {
    if (!registered_) return;
    registered_ = false;
    if (auto* w = NavWorld::Find()) w->UnregisterLink(this);
}

void OffMeshLink::OnAttached() {
    registered_ = true;
    NavWorld::Get().RegisterLink(this);
}

void OffMeshLink::OnEnable() {
    if (auto* w = NavWorld::Find()) w->LinkStateChanged(this);
}

void OffMeshLink::OnDisable() {
    if (auto* w = NavWorld::Find()) w->LinkStateChanged(this);
}

void OffMeshLink::setActivated(bool on) {
    if (activated_ == on) return;
    activated_ = on;
    if (auto* w = NavWorld::Find()) w->LinkStateChanged(this);
}

bool OffMeshLink::usable() const {
    return activated_ && isActiveAndEnabled();
}

glm::vec3 OffMeshLink::startPosition() const {
    // A set transform takes precedence over the local point and gives its world position directly.
    if (auto* t = startTransform_.get()) return t->position();
    return transform()->TransformPoint(startPoint_);
}

glm::vec3 OffMeshLink::endPosition() const {
    if (auto* t = endTransform_.get()) return t->position();
    return transform()->TransformPoint(endPoint_);
}

void OffMeshLink::Serialize(Archive& a) {
    Super::Serialize(a);
    a("startTransform", startTransform_);
    a("endTransform", endTransform_);
    a("startPoint", startPoint_);
    a("endPoint", endPoint_);
    a("biDirectional", biDirectional_);
    // Read into a local so that setActivated still sees the old value; reading straight into
    // activated_ would make both equal, and its early return would skip the notification.
    bool on = activated_;
    a("activated", on);
    a("area", area_);
    if (a.reading()) setActivated(on);
}

}  // namespace engine
