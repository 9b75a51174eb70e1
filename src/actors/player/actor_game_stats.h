#pragma once
// The run's statistics on the player: time played, coins, catches, hides and modules, and at the
// end of the run the difficulty, chapter, layout, family or presents, cupcakes and the score.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "systems/leaderboards/stats_item.h"

class Actor_Caught;
class Actor_Hide;
class Actor_MultiTool;
class ChapterData;

class Actor_GameStats : public ActorBehaviour {
    ENGINE_TYPE(Actor_GameStats, ActorBehaviour)
  public:
    engine::Ref<ChapterData> _presentsModeData;
    StatsItem statsItem;
    // Raised with 1 when the chapter is won.
    Orvak::Common::Utility::IntEvent finishedChapterEvent;

    void Won();
    // Fills the end-of-run fields and `statsItem.score` (the game-over screen calls it).
    void CalculateScore();

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_MultiTool> multiTool_;
    engine::Ref<Actor_Caught> caught_;
    engine::Ref<Actor_Hide> hide_;
};
