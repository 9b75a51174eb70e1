/*
 * Sphere-casts from the screen centre for module objects and remembers them across frames. Each
 * UpdateBehaviour gathers this frame's visible hits, then merges them into a lasting list, so
 * objects still in view keep their place and newcomers go to the end. The front of that list
 * becomes the target GetTarget returns. Actor_MultiTool sets reach and radius through
 * SetModuleSettings when it selects a filled slot.
 */
#include "actors/multitool/actor_fps_raycaster.h"

#include <algorithm>
#include <cmath>

#include "actors/multitool/multi_tool_module_data.h"
#include "actors/player/actor_camera.h"
#include "common/spine/layer_mask_database.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "world/module_objects/module_object.h"

ENGINE_REGISTER_TYPE(Actor_FPSRaycaster);

void Actor_FPSRaycaster::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("castRange", castRange);
    a("sphereCastRadius", sphereCastRadius);
}

void Actor_FPSRaycaster::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    camera_ = GetBehaviour<Actor_Camera>();
}

ModuleObject* Actor_FPSRaycaster::GetTarget() const {
    return targetModuleObject_.get();
}

std::vector<ModuleObject*> Actor_FPSRaycaster::GetAllTargets() const {
    std::vector<ModuleObject*> out;
    for (auto& o : objectsInRange_)
        if (auto* m = o.get()) out.push_back(m);
    return out;
}

// Null data leaves the last reach and radius in force.
void Actor_FPSRaycaster::SetModuleSettings(const MultiToolModuleData* data) {
    if (!data) return;
    castRange = data->range;
    sphereCastRadius = data->radius;
}

// Only the ground layers block the view. The line ends at the collider's point closest to the eye,
// not at its centre, so a partly covered object can still count.
bool Actor_FPSRaycaster::Visible(const engine::Collider* collider) const {
    auto* cam = camera_ ? camera_->gameCamera() : nullptr;
    if (!cam) return true;
    const glm::vec3 eye = cam->transform()->position();
    const glm::vec3 nearest = engine::Physics::ClosestPoint(eye, collider);
    return !engine::Physics::Linecast(eye, nearest, static_cast<uint32_t>(LayerMaskDatabase::ground()));
}

void Actor_FPSRaycaster::UpdateBehaviour() {
    newObjectsInRange_.clear();
    spherecastHits_.fill(engine::RaycastHit{});
    auto* cam = camera_ ? camera_->gameCamera() : nullptr;
    if (cam) {
        const glm::vec2 centre(std::floor(engine::Screen::width() / 2.0f),
                               std::floor(engine::Screen::height() / 2.0f));
        const auto view = cam->ScreenPointToRay(centre);
        const engine::Ray ray{view.origin, view.direction};
        // The size of the buffer, 8, caps the hits one frame can take.
        const int n =
            engine::Physics::SphereCastNonAlloc(ray, sphereCastRadius, spherecastHits_, castRange,
                                                static_cast<uint32_t>(LayerMaskDatabase::interactable()));
        for (int i = 0; i < n; ++i) {
            auto* collider = spherecastHits_[static_cast<size_t>(i)].collider.get();
            if (!collider) continue;
            auto* target = collider->gameObject()->GetComponent<ModuleObject>();
            if (target && Visible(collider)) newObjectsInRange_.emplace_back(target);
        }
    }
    auto inNew = [&](const engine::Ref<ModuleObject>& o) {
        return std::find(newObjectsInRange_.begin(), newObjectsInRange_.end(), o) != newObjectsInRange_.end();
    };
    // Walks backwards so an erase does not shift the indices still to visit. With A, B held and C,
    // B found, only B is left here.
    for (size_t i = objectsInRange_.size(); i-- > 0;)
        if (!objectsInRange_[i] || !inNew(objectsInRange_[i]))
            objectsInRange_.erase(objectsInRange_.begin() + static_cast<std::ptrdiff_t>(i));
    // Two colliders on one object yield the same target twice; the search adds it once. In the
    // example B becomes B, C and B is the target.
    for (auto& o : newObjectsInRange_)
        if (std::find(objectsInRange_.begin(), objectsInRange_.end(), o) == objectsInRange_.end())
            objectsInRange_.push_back(o);
    targetModuleObject_ = objectsInRange_.empty() ? engine::Ref<ModuleObject>() : objectsInRange_.front();
}
