#pragma once
// A cupcake: found in furniture or thrown by the player. Taking it adds cupcakes to the inventory;
// a hard landing splats it. The monster eats the ones in `Cupcakes`.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "world/interactables/interactable.h"

class PowerupData;

class Interactable_Cupcake : public Interactable {
    ENGINE_TYPE(Interactable_Cupcake, Interactable)
  public:
    static constexpr float kSplatSpeed = 1.0f;  // m/s of relative speed
    static constexpr float kSplatEffectLife = 3.0f;

    engine::Ref<engine::Template> _fxPrefab;
    engine::Ref<PowerupData> _powerupData;
    engine::Ref<engine::Rigidbody> _rigidbody;
    int _cupcakeQuantity = 1;
    std::string _cupcakeSplatSFXString;

    engine::Rigidbody* rb() const { return _rigidbody.get(); }
    // Mapped from speed 1..5 to 0..0.75, unclamped.
    static float SplatVolume(float relativeSpeed);

    void Interact(Actor* actor) override;
    // Before the monster eats it: no gravity, no collider.
    void PrepareForEating();

    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Serialize(engine::Archive& a) override;
};
