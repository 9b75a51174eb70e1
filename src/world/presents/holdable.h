#pragma once
// A world object the player can carry (Actor_Holding): out of physics while held, thrown back in
// when let go, and not taken again for a second after.
#include "engine/core/ref.h"
#include "world/interactables/interactable.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Holdable : public Interactable {
    ENGINE_TYPE(Holdable, Interactable)
  public:
    static constexpr float kRepickDelay = 1.0f;  // seconds after a release

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;
    float _speedMultiplier = 1.0f;

    // The carrying player's run-speed factor.
    float speedMultiplier() const { return _speedMultiplier; }
    bool pickedUp() const { return _pickedUp; }
    float timeSinceHeld() const { return _timeSinceHeld; }

    virtual bool CanPickUp();
    void Interact(Actor* actor) override;
    void PickUp();
    // Back into physics with `direction` as an impulse; a zero vector just lets it fall.
    void Throw(const glm::vec3& direction);

    void Update() override;
    void Serialize(engine::Archive& a) override;

  protected:
    bool _pickedUp = false;
    // Starts past the delay: a present lying in the house can be taken at once.
    float _timeSinceHeld = kRepickDelay;
};
