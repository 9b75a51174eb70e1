#pragma once
// Throws a cupcake for the monster to smell: the drop-cupcake button uses the cupcake power-up,
// and its use event throws one from the throw point. One is spent per throw.
#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class Actor_Input;
class Actor_Powerups;
class PowerupData;
namespace engine {
class Template;
class Transform;
}  // namespace engine

class Actor_Cupcake : public ActorBehaviour {
    ENGINE_TYPE(Actor_Cupcake, ActorBehaviour)
  public:
    engine::Ref<engine::Template> cupcakePrefab;
    engine::Ref<engine::Transform> throwCupcakePos;
    float throwVelocity = 5.0f;
    engine::Ref<PowerupData> powerupData;

    // Throws only in free roam, with empty hands and out of hiding; spends one only once thrown.
    bool CanThrow() const;
    void OnCupcakeUsed(PowerupData* data);
    void Throw();

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_Powerups> powerup_;
    int thrown_ = 0;
};
