#pragma once
// A reward found once per profile: once taken, its object is hidden in every later run.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/interactables/interactable.h"

class OneTimeReward : public engine::Behaviour {
    ENGINE_TYPE(OneTimeReward, engine::Behaviour)
  public:
    engine::Ref<Interactable> _rewardObject;
    std::string _secretID;

    bool hasRewarded() const { return _hasRewarded; }

    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    void RewardInteracted();
    bool _hasRewarded = false;
};
