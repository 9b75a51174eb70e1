/*
 * Forwards to ExtraMath::Map with its arguments unchanged, so both names give the same result.
 */
#include "common/utility/map.h"

#include "common/utility/extra_math.h"

namespace Orvak::Common::Utility {

float Map::map(float x, float inMin, float inMax, float outMin, float outMax) {
    return ExtraMath::Map(x, inMin, inMax, outMin, outMax);
}

}  // namespace Orvak::Common::Utility
