/*
 * Registers the material list component and serializes its slots under "materials", after the base
 * class's own fields.
 */
#include "world/lighting/vexa_material.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace Vexa_Components {

ENGINE_REGISTER_TYPE(Vexa_Material);

void Vexa_Material::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("materials", materials);
}

}  // namespace Vexa_Components
