/*
 * Supplies the default test, which derived conditions can replace or join with their own through
 * FreeRoam.
 */
#include "world/interactables/conditional.h"

#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Conditional);

void Conditional::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("not", not_);
}

bool Conditional::FreeRoam() {
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam;
}

// The actor plays no part in the base test, so null gives the same answer.
bool Conditional::CheckConditionalFunction(Actor*) {
    return FreeRoam();
}
