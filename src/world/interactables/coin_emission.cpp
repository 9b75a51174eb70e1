/*
 * Sets the particle rate of the burst on its own object from a number of coins, and does nothing
 * if there is no burst.
 */
#include "world/interactables/coin_emission.h"

#include "common/utility/extra_math.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/particle_burst.h"

ENGINE_REGISTER_TYPE(CoinEmission);

void CoinEmission::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_coinInputRange", _coinInputRange);
    a("_emissionRange", _emissionRange);
}

float CoinEmission::EmissionFor(int coins) const {
    // With the default ranges 5 coins give a rate of 15, and 11 coins give 35, beyond the upper
    // end of 25.
    return Orvak::Common::Utility::ExtraMath::Map(static_cast<float>(coins), _coinInputRange.x,
                                                  _coinInputRange.y, _emissionRange.x, _emissionRange.y);
}

void CoinEmission::AdjustCoins(int coins) {
    if (auto* burst = GetComponent<engine::ParticleBurst>()) burst->rateOverTime = EmissionFor(coins);
}
