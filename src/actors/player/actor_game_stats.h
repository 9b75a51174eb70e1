#pragma once
// The run's statistics on the player: the result record and the chapter-finished event.
// Only what the services read is here; the counting and the score come with its behaviour.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "systems/leaderboards/stats_item.h"

class Actor_GameStats : public ActorBehaviour {
    ENGINE_TYPE(Actor_GameStats, ActorBehaviour)
  public:
    StatsItem statsItem;
    // Raised with 1 when the chapter is won.
    Orvak::Common::Utility::IntEvent finishedChapterEvent;

    void Won();
};
