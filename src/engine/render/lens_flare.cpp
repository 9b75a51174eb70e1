/*
 * Registers the type and hands its settings to the archive under string keys, after the base
 * class's.
 */
#include "engine/render/lens_flare.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(LensFlare);

void LensFlare::Serialize(Archive& a) {
    Super::Serialize(a);
    a("color", color);
    a("brightness", brightness);
    a("fadeSpeed", fadeSpeed);
}

}  // namespace engine
