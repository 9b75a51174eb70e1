/*
 * Counts power-up uses during the run and sends them as one event when the behaviour terminates.
 * Listeners hooked up in `AssignActorReferences` feed the counts, the first-victory event and the
 * tutorial tracker; `_terminated` keeps the closing report from going out twice.
 */
#include "actors/player/actor_analytics.h"

#include "actors/player/actor_game_stats.h"
#include "actors/powerups/actor_powerups.h"
#include "engine/core/type_registry.h"
#include "engine/platform/analytics.h"
#include "systems/inventory/powerup_data.h"
#include "systems/leaderboards/leaderboard.h"
#include "ui/tutorial/ui_tutorial_door.h"

ENGINE_REGISTER_TYPE(Actor_Analytics);

void Actor_Analytics::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameOverTracker", _gameOverTracker);
    a("_tutorialOverTracker", _tutorialOverTracker);
}

void Actor_Analytics::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _gameStats = GetBehaviour<Actor_GameStats>();
    _powerUps = GetBehaviour<Actor_Powerups>();
    if (auto* stats = _gameStats.get())
        stats->finishedChapterEvent.AddListener(this, &Actor_Analytics::FirstVictoryCheck);
    UI_Tutorial_Door::tutorialCompletedEvent().AddListener(this, &Actor_Analytics::TutorialOver);
    if (auto* powerUps = _powerUps.get())
        powerUps->powerupUsedEvent.AddListener(this, &Actor_Analytics::CountUse);
}

void Actor_Analytics::CountUse(PowerupData* powerup) {
    // A missing key starts at 0, so the first use of a power-up stores 1.
    if (powerup) ++_powerupsUsed[powerup->id];
}

void Actor_Analytics::TutorialOver() {
    _tutorialOverTracker.TriggerEvent();
}

void Actor_Analytics::FirstVictoryCheck(int) {
    if (Leaderboard::HasWonBefore()) return;
    const float time = _gameStats ? _gameStats->statsItem.time : 0.0f;
    engine::Analytics::SendCustomEvent("first_victory", {{"total_time", time}});
}

void Actor_Analytics::TerminateBehaviour() {
    // Removed from its actor and then destroyed with it: the run is reported once.
    if (_terminated) return;
    _terminated = true;
    // This event is reached through a static accessor and is not tied to this actor, so the
    // listener is taken off explicitly.
    UI_Tutorial_Door::tutorialCompletedEvent().RemoveListener(this, &Actor_Analytics::TutorialOver);
    _gameOverTracker.TriggerEvent();
    engine::Analytics::Parameters params;
    int total = 0;
    // Counts of 2 and 1 give two parameters plus `total_used` 3. A run without power-ups still
    // sends the event, with a total of 0.
    for (auto& [id, count] : _powerupsUsed) {
        params.emplace_back(id, count);
        total += count;
    }
    params.emplace_back("total_used", total);
    engine::Analytics::SendCustomEvent("item_stats", params);
}
