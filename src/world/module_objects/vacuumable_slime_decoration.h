#pragma once
// A slime decoration on the furniture: a puddle that now and then leaves coins behind.
#include <string>

#include "engine/core/asset.h"
#include "world/module_objects/vacuumable_slime.h"

class Vacuumable_SlimeDecoration : public Vacuumable_Slime {
    ENGINE_TYPE(Vacuumable_SlimeDecoration, Vacuumable_Slime)
  public:
    static constexpr int kMinCoins = 1;
    static constexpr int kMaxCoins = 3;

    std::string _coinSoundEffect;
    engine::Ref<engine::Template> _coinsPrefab;
    float _rewardPercentage = 0.05f;
    bool _debug = false;

    void VacuumComplete() override;
    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    void RollReward();
};
