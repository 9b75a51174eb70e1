/*
 * Declares a behaviour that mirrors a path follower's movement in a trail renderer, with a flag
 * that remembers the last state CheckMovement set.
 */
#pragma once
// The older family member's slime trail: it emits while the path follower moves.
#include "actors/framework/actor_behaviour.h"
#include "engine/render/trail_renderer.h"

class Actor_Pathfinding;

class Actor_Trail_Family : public ActorBehaviour {
    ENGINE_TYPE(Actor_Trail_Family, ActorBehaviour)
  public:
    engine::Ref<engine::TrailRenderer> _slimeTrail;

    bool isEmitting() const { return _isEmitting; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void CheckMovement();
    // Does not update _isEmitting, so CheckMovement takes no notice of a direct call.
    void SetTrailEmitting(bool emitting);

  private:
    engine::Ref<Actor_Pathfinding> _pathfinding;
    bool _isEmitting = false;
};
