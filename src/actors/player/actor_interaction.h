#pragma once
// How the player uses the world. Each frame it keeps the usable interactables within reach
// highlighted; the interact button (a ray out of the camera) or a tap (a ray through the screen
// point) uses the nearest one hit that is in reach and not hidden behind "Ground".
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/raycast_hit.h"
#include "world/interactables/interactable.h"

class Actor_Camera;
class Actor_Input;

namespace engine {
class Collider;
}

class Actor_Interaction : public ActorBehaviour {
    ENGINE_TYPE(Actor_Interaction, ActorBehaviour)
  public:
    static constexpr int kBufferSize = 30;
    static constexpr float kInteractDistance = 10.0f;

    float interactionRadius = 2.5f;
    engine::Ref<engine::Transform> interactionRadiusPoint;
    float sphereCastRadius = 0.1f;

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

    // A tap at a screen point (pixels, origin bottom-left), from the touch controls.
    void TouchRaycastReceived(glm::vec2 screenPoint);
    void PerformInteract(const engine::Ray& ray);
    // Only in free roam.
    static bool CanInteract();
    // Nothing on "Ground" between the camera and the collider's point nearest to it.
    bool ObjectVisible(const engine::Collider* collider) const;

    InteractEvent& interactEvent() { return _interactEvent; }
    const std::vector<engine::Ref<Interactable>>& objectsInRange() const { return _objectsInRange; }

    void Serialize(engine::Archive& a) override;

  private:
    void UpdateRange();
    void ClearRange();
    bool InRange(const Interactable* interactable) const;

    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Camera> _camera;
    std::array<engine::Collider*, kBufferSize> _overlaps{};
    std::array<engine::RaycastHit, kBufferSize> _spherecastHits{};
    std::vector<engine::Ref<Interactable>> _newObjectsInRange;
    // In the order they came into range; exactly these are highlighted.
    std::vector<engine::Ref<Interactable>> _objectsInRange;
    InteractEvent _interactEvent;
};
