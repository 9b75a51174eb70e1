#pragma once
// Base of every multitool target; the modules find their targets by class.
#include "engine/core/behaviour.h"

class ModuleObject : public engine::Behaviour {
    ENGINE_TYPE(ModuleObject, engine::Behaviour)
};
