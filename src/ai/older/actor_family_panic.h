#pragma once
// The older family member's panic: a particle effect and one panic event while it flees or is
// being vacuumed (once for a run of such states).
#include "actors/framework/actor_behaviour.h"
#include "ai/older/actor_ai_base.h"
#include "engine/render/particle_burst.h"

class Actor_AI_Family;

class Actor_Family_Panic : public ActorBehaviour {
    ENGINE_TYPE(Actor_Family_Panic, ActorBehaviour)
  public:
    engine::Ref<engine::ParticleBurst> _panicFX;
    Orvak::Common::Utility::SecureEvent<> panicEvent;

    bool isPanicking() const { return _isPanicking; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

    void StateChangedReceived(Actor_AI_Base::ActorState state);
    void ShowPanicEffects();
    void HidePanicEffects();

  private:
    engine::Ref<Actor_AI_Family> _ai;
    bool _isPanicking = false;
};
