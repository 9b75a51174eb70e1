#pragma once
// The run's statistics on the player: time played, coins, catches, hides and modules, and at the
// end of the run the difficulty, chapter, layout, family or presents, cupcakes and the score.
#include <string>

#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "systems/leaderboards/stats_item.h"

class Actor_Caught;
class Actor_Hide;
class Actor_MultiTool;
class ChapterData;
class ModuleSlot;

class Actor_GameStats : public ActorBehaviour {
    ENGINE_TYPE(Actor_GameStats, ActorBehaviour)
  public:
    engine::Ref<ChapterData> _presentsModeData;
    StatsItem statsItem;
    // Raised with 1 when the chapter is won.
    Orvak::Common::Utility::IntEvent finishedChapterEvent;

    void Won();
    // The score rule on its own: family (or presents) term, coins and time factor.
    struct ScoreInput {
        bool won = false;
        int family = 0;
        int coins = 0;
        float time = 0.0f;
        float familyBonus = 0.0f;
        float coinBonus = 0.0f;
        float timeLimit = 0.0f;
        // Presents chapter: the delivered count, and whether the monster's vacuum result counts.
        bool presents = false;
        int presentsFound = 0;
        bool hasMonster = false;
        bool monsterVacuumed = false;
        std::string modeName;  // named in the log when the time limit is unusable
    };
    static int Score(const ScoreInput& in);
    // Fills the end-of-run fields and `statsItem.score` (the game-over screen calls it).
    void CalculateScore();

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    void CaughtStart() { ++statsItem.timesCaught; }
    void HideStart() { ++statsItem.timesHid; }
    void ModulePickedUp(const ModuleSlot&);
    void CoinsPickedUp(int amount) { statsItem.coins += amount; }

    engine::Ref<Actor_MultiTool> multiTool_;
    engine::Ref<Actor_Caught> caught_;
    engine::Ref<Actor_Hide> hide_;
};
