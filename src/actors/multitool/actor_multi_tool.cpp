#include "actors/multitool/actor_multi_tool.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_MultiTool);
