#include "actors/player/actor_game_stats.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_GameStats);

void Actor_GameStats::Won() {
    statsItem.won = true;
    finishedChapterEvent.Invoke(1);
}
