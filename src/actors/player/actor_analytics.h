#pragma once
// Reports a run to the analytics service: the power-ups used (when the player goes with the
// game scene), the first won run of the profile, and the configured end-of-run and
// end-of-tutorial events.
#include <map>
#include <string>

#include "actors/framework/actor_behaviour.h"
#include "actors/player/analytics_event_tracker.h"
#include "engine/core/ref.h"

class Actor_GameStats;
class Actor_Powerups;
class PowerupData;

class Actor_Analytics : public ActorBehaviour {
    ENGINE_TYPE(Actor_Analytics, ActorBehaviour)
  public:
    AnalyticsEventTracker _gameOverTracker;
    AnalyticsEventTracker _tutorialOverTracker;

    void AssignActorReferences(Actor* newActor) override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    const std::map<std::string, int>& powerupsUsed() const { return _powerupsUsed; }

  private:
    void FirstVictoryCheck(int);
    void TutorialOver();
    void CountUse(PowerupData* powerup);

    engine::Ref<Actor_GameStats> _gameStats;
    engine::Ref<Actor_Powerups> _powerUps;
    std::map<std::string, int> _powerupsUsed;
    bool _terminated = false;
};
