/*
 * Registers the input system type and reads or writes its device pairing and disabled flag.
 */
#include "common/input/input_system.h"

#include "engine/core/type_registry.h"

namespace Orvak::Common::Input {

ENGINE_REGISTER_TYPE(InputSystem);

void InputSystem::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("deviceIndexPair", deviceIndexPair);
    a("disabled", disabled);
}

}  // namespace Orvak::Common::Input
