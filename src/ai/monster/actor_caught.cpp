#include "ai/monster/actor_caught.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Caught);

void Actor_Caught::GetCaught() {
    if (running_) return;
    running_ = true;
    playerCaughtStartEvent.Invoke();
}

void Actor_Caught::StartReset(bool) {}
