/*
 * Registers an empty component type that adds no fields or behaviour.
 */
#include "world/lighting/vexa_models_base.h"

#include "engine/core/type_registry.h"

namespace Vexa {

ENGINE_REGISTER_TYPE(Vexa_ModelsBase);

}  // namespace Vexa
