#include "actors/player/actor_cinematic.h"

#include "common/spine/game_state.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Cinematic);

void Actor_Cinematic::StartCinematic2() {
    startCinematic2Event.Invoke();
    engine::Log::Info("Actor_Cinematic: the entry cinematic is not built; free roam at once");
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
}
