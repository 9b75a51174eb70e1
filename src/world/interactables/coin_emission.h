#pragma once
// The coin burst over a searched piece of furniture: more coins, more particles.
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"

class CoinEmission : public engine::Behaviour {
    ENGINE_TYPE(CoinEmission, engine::Behaviour)
  public:
    glm::vec2 _coinInputRange{2.0f, 8.0f};
    glm::vec2 _emissionRange{5.0f, 25.0f};

    // The particle rate: coins mapped from the input range to the emission range, unclamped.
    void AdjustCoins(int coins);
    float EmissionFor(int coins) const;

    void Serialize(engine::Archive& a) override;
};
