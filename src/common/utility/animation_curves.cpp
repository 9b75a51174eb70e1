/*
 * Registers the curve asset's type with the engine's type registry.
 */
#include "common/utility/animation_curves.h"

#include "engine/core/type_registry.h"

namespace Orvak::Common::Utility {
ENGINE_REGISTER_TYPE(AnimationCurves);
}
