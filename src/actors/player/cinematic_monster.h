#pragma once
// The monster puppet of the house cinematic: it follows the player's cinematic (its clip on the
// start, a cancel on a skip) and removes itself at the end.
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class Actor_Cinematic;

class CinematicMonster : public engine::Component {
    ENGINE_TYPE(CinematicMonster, engine::Component)
  public:
    engine::Ref<engine::Animator> _anim;
    engine::Animator* anim() const { return _anim.get(); }

    void Init(Actor_Cinematic* cinematic);
    void StartCinematic();
    void EndCinematic();
    void Cancel();

    void Serialize(engine::Archive& a) override;
};
