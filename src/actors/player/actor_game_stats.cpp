/*
 * Counts what happens during a run and turns it into a score at the end. The counters are fed by
 * events of the actor's other behaviours, by a static coins event and by a timer that advances
 * each gameplay frame. Subscriptions made during setup are undone in TerminateBehaviour.
 * CalculateScore gathers counters, difficulty and chapter into a ScoreInput for Score, which works
 * from that input alone. Won has to come before CalculateScore, which reads the won flag.
 */
#include "actors/player/actor_game_stats.h"

#include <algorithm>
#include <cmath>

#include "actors/framework/actor.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_store_family.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "common/spine/game_state.h"
#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_mode_data.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/coins.h"
#include "systems/profile/save_info.h"
#include "world/level/level.h"
#include "world/level/level_layout.h"
#include "world/module_objects/vacuumable_quarb.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

ENGINE_REGISTER_TYPE(Actor_GameStats);

using Orvak::Common::Utility::ExtraMath;

void Actor_GameStats::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_presentsModeData", _presentsModeData);
    a("statsItem", statsItem);
}

// A behaviour the actor lacks is skipped, and its counter then simply stays where it is.
void Actor_GameStats::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    multiTool_ = GetBehaviour<Actor_MultiTool>();
    caught_ = GetBehaviour<Actor_Caught>();
    hide_ = GetBehaviour<Actor_Hide>();
    if (auto* c = caught_.get()) c->playerCaughtStartEvent.AddListener(this, &Actor_GameStats::CaughtStart);
    if (auto* h = hide_.get()) h->startHideEvent.AddListener(this, &Actor_GameStats::HideStart);
    if (auto* m = multiTool_.get())
        m->modulePickedUpEvent.AddListener(this, &Actor_GameStats::ModulePickedUp);
}

void Actor_GameStats::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    statsItem.time = 0.0f;
    statsItem.coins = 0;
    statsItem.slimes = 0;
    statsItem.won = false;
    Coins::coinsPickedUpEvent().AddListener(this, &Actor_GameStats::CoinsPickedUp);
}

// Copies the multitool's own total instead of adding one, so a repeated event cannot count a
// module twice.
void Actor_GameStats::ModulePickedUp(const ModuleSlot&) {
    if (auto* m = multiTool_.get()) statsItem.modulesCollected = m->collectedModulesCount();
}

// Frames outside gameplay add nothing, so waiting there does not lower the time factor in Score.
void Actor_GameStats::UpdateBehaviour() {
    if (GameState::isInGameplay()) statsItem.time += engine::Time::deltaTime();
}

void Actor_GameStats::TerminateBehaviour() {
    Coins::coinsPickedUpEvent().RemoveListener(this, &Actor_GameStats::CoinsPickedUp);
    if (auto* c = caught_.get())
        c->playerCaughtStartEvent.RemoveListener(this, &Actor_GameStats::CaughtStart);
    if (auto* h = hide_.get()) h->startHideEvent.RemoveListener(this, &Actor_GameStats::HideStart);
    if (auto* m = multiTool_.get())
        m->modulePickedUpEvent.RemoveListener(this, &Actor_GameStats::ModulePickedUp);
}

// The flag is set before the event, so a listener that calculates the score already gets the win
// factor.
void Actor_GameStats::Won() {
    statsItem.won = true;
    finishedChapterEvent.Invoke(1);
}

// Example: bonus 100, 3 family members, a win, and 20 coins at 5 each give 100 * 3 * 1.25 + 100 =
// 475. At the time limit the factor is 1 and the score 475; at time 0 it is 2.5, and 1187.5 rounds
// to the even 1188.
int Actor_GameStats::Score(const ScoreInput& in) {
    const double w = in.won ? 1.25 : 0.75;
    double f = static_cast<double>(in.familyBonus) * in.family * w;
    // Replaces the family term, so winning no longer matters here, only the vacuumed monster does:
    // bonus 100 and 4 presents give 500 with it and 300 without.
    if (in.presents && in.hasMonster) {
        const double b = static_cast<double>(in.familyBonus) * in.presentsFound;
        f = b * (in.monsterVacuumed ? 1.25 : 0.75);
    }
    double t = 1.0;
    if (in.timeLimit > 0.0f) {
        t = ExtraMath::Map(in.time, 0.0f, in.timeLimit, 2.5f, 1.0f);
        // Keeps the factor in bounds for times outside 0 to the limit: a very slow run still keeps
        // half of its sum.
        t = std::clamp(t, 0.5, 2.5);
    } else {
        // The map over 0..0 is undefined: the score keeps the time factor of a run at the limit.
        engine::Log::Warning("Actor_GameStats: difficulty \"{}\": timeLimit {} is not above 0; time factor 1",
                             in.modeName, in.timeLimit);
    }
    // The current rounding mode rounds a half to the even neighbour.
    return static_cast<int>(std::nearbyint((f + static_cast<double>(in.coinBonus) * in.coins) * t));
}

// Reads the running counters without changing them, so a second call recomputes the score and does
// not add to it.
void Actor_GameStats::CalculateScore() {
    DifficultyModeData* mode = Difficulty::currentMode();
    auto* family = GetBehaviour<Actor_StoreFamily>();
    const int familyCount = family ? family->collectedCount() : 0;
    statsItem.difficulty = mode ? mode->id : "";
    statsItem.slimes = familyCount;
    auto* level = Level::current();
    auto* layout = level ? level->currentLayout() : nullptr;
    statsItem.levelLayoutId = layout ? layout->id() : "";
    const auto& save = SaveInfo::data();
    statsItem.gameMode = save ? save->currentChapter : "";
    statsItem.cupcakesFound = Inventory::GetItemCount("Cupcakes");

    ScoreInput in;
    in.won = statsItem.won;
    in.family = familyCount;
    in.coins = statsItem.coins;
    in.time = statsItem.time;
    // Without a mode the bonuses and the limit stay 0, so the score is 0 and Score logs its time
    // limit warning.
    if (mode) {
        in.familyBonus = mode->familyBonus;
        in.coinBonus = mode->coinBonus;
        in.timeLimit = mode->timeLimit;
        in.modeName = mode->id;
    }
    ChapterData* chapter =
        statsItem.gameMode.empty() ? nullptr : ChapterDatabase::GetChapterByID(statsItem.gameMode);
    // The null check comes first because an unset _presentsModeData would otherwise equal a
    // chapter that was not found.
    if (chapter && chapter == _presentsModeData.get()) {
        in.presents = true;
        // The family count stands in when there is no presents tree to ask.
        in.presentsFound = familyCount;
        if (auto* presents = PresentsMode::instance.get(); presents && presents->tree()) {
            in.presentsFound = presents->tree()->GetPresentsFound();
            statsItem.slimes = in.presentsFound;
        }
        if (auto* monster = Actor_Monster::monster.get()) {
            in.hasMonster = true;
            auto* quarb = monster->gameObject()->GetComponentInChildren<Vacuumable_Quarb>(true);
            // A monster without a Vacuumable_Quarb counts as not vacuumed, which gives the 0.75
            // factor.
            in.monsterVacuumed = quarb && quarb->vacuumComplete();
        }
        // Without a monster the family term stands, as in every other chapter.
        if (!in.hasMonster) in.presents = false;
    }
    statsItem.score = Score(in);
}
