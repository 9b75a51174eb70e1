#include "actors/player/actor_game_stats.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/difficulty/chapter_data.h"

ENGINE_REGISTER_TYPE(Actor_GameStats);

void Actor_GameStats::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_presentsModeData", _presentsModeData);
    a("statsItem", statsItem);
}

void Actor_GameStats::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
}

void Actor_GameStats::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
}

void Actor_GameStats::UpdateBehaviour() {}

void Actor_GameStats::TerminateBehaviour() {}

void Actor_GameStats::Won() {
    statsItem.won = true;
    finishedChapterEvent.Invoke(1);
}

void Actor_GameStats::CalculateScore() {}
