#pragma once
// An empty component kept for scenes that carry it.
#include "engine/core/behaviour.h"

namespace Vexa {

class Vexa_ModelsBase : public engine::Behaviour {
    ENGINE_TYPE(Vexa_ModelsBase, engine::Behaviour)
};

}  // namespace Vexa
