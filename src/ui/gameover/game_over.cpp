/*
 * Runs the screen shown when a run ends, from the verdict to the way out. Start decides whether
 * the run was won and either offers a respawn or goes straight to ShowStats, which fills the texts
 * and sections. Respawn closes the screen through a rewarded advert and resumes the run, while
 * MainMenu and Restart leave through a scene transition. ShowStats and both exits pass through
 * SendScoreOnce, whose flag keeps the score from being sent twice.
 */
#include "ui/gameover/game_over.h"

#include <cmath>

#include <fmt/format.h>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_game_stats.h"
#include "ai/monster/actor_caught.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_event.h"
#include "systems/ads/ads.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_mode_data.h"
#include "systems/leaderboards/leaderboard.h"
#include "systems/profile/lives.h"
#include "systems/profile/save_info.h"
#include "ui/menus/menu_global.h"
#include "world/module_objects/vacuumable_quarb.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

ENGINE_REGISTER_TYPE(GameOver);
ENGINE_UI_OPERATION(GameOver, ShowStats);
ENGINE_UI_OPERATION(GameOver, Respawn);
ENGINE_UI_OPERATION(GameOver, MainMenu);
ENGINE_UI_OPERATION(GameOver, Restart);

using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::Utility::CoroutineRunner;
using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

void GameOver::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameoverPanel", _gameoverPanel);
    a("_respawnPanel", _respawnPanel);
    a("_respawnTriggers", _respawnTriggers);
    a("_titles", _titles);
    a("_time", _time);
    a("_coins", _coins);
    a("_score", _score);
    a("_difficulty", _difficulty);
    a("_familyElements", _familyElements);
    a("_familyElementsSection", _familyElementsSection);
    a("_presentsChapter", _presentsChapter);
    a("_presentsSection", _presentsSection);
    a("_presentsImages", _presentsImages);
}

// 3725.9 seconds are floored to 3725 and give "01:02:05". Hours wrap at 24, so 90000 seconds show
// as "01:00:00"; a negative or NaN input shows zeros.
std::string GameOver::FormatTime(float seconds) {
    const long total = seconds > 0.0f ? static_cast<long>(std::floor(seconds)) : 0;
    const long s = total % 60, m = (total / 60) % 60, h = (total / 3600) % 24;
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

void GameOver::Start() {
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
    auto* player = Actor_Player::player.get();
    _stats = player ? player->GetBehaviour<Actor_GameStats>() : nullptr;
    GameState::ChangeToMenuState(GameState::MenuSubstate::GameOver);
    auto* chapter = SaveInfo::GetCurrentChapterData();
    const bool presents = chapter && chapter == _presentsChapter.get();
    auto* stats = _stats.get();
    // The presents chapter is won by the vacuumed flag, not by the player's statistics; elsewhere
    // missing statistics count as a loss.
    _won = presents ? Vacuumable_Quarb::quarbVacuumed() : (stats && stats->statsItem.won);
    // A won run shows title 1 and hides title 0; a lost run does the reverse.
    for (size_t i = 0; i < _titles.size(); ++i)
        if (auto* t = _titles[i].get()) t->gameObject()->SetActive((i == 1) == _won);
    // The offer needs a lost run, a life to respawn with and initialised ads. The score is not
    // sent yet, since the run may still go on, and the texts are cleared so that no placeholder
    // shows behind the offer.
    if (!_won && Lives::CanRespawn() && Ads::isInitialized()) {
        engine::Log::Info("GameOver: a lost run; the respawn offer");
        if (auto* p = _respawnPanel.get()) p->SetActive(true);
        for (auto* t : {_time.get(), _coins.get(), _score.get()})
            if (t) t->text.clear();
    } else {
        ShowStats();
    }
    MenuGlobal::setActiveEvent().AddListener(this, &GameOver::OnMenuHostActive);
}

// The event is reached through a static accessor and doesn't belong to this screen, so the
// listener must go before the object does.
void GameOver::OnDestroy() {
    MenuGlobal::setActiveEvent().RemoveListener(this, &GameOver::OnMenuHostActive);
}

// The screen hides while the global menu is active and returns when it closes.
void GameOver::OnMenuHostActive(bool active) {
    SetRootActive(!active);
}

// Calculates the score before sending it, which also brings the value up to date for ShowStats.
// Respawn doesn't come here, so a run that continues is not submitted at that point.
void GameOver::SendScoreOnce() {
    if (_scoreSent) return;
    _scoreSent = true;
    auto* stats = _stats.get();
    if (!stats) return;
    stats->CalculateScore();
    Leaderboard::SendScore(stats->statsItem);
}

// Called by Start when there is no offer, and also available as a UI operation, so it must cope
// with the respawn panel being open or closed.
void GameOver::ShowStats() {
    auto* stats = _stats.get();
    if (stats) {
        // Has to precede the reads below, as item.score is calculated in there.
        SendScoreOnce();
        const auto& item = stats->statsItem;
        if (auto* t = _time.get()) t->text = FormatTime(item.time);
        if (auto* t = _coins.get()) t->text = std::to_string(item.coins);
        if (auto* t = _score.get()) t->text = std::to_string(item.score);
    } else {
        engine::Log::Warning("GameOver: no player statistics; the stats stay empty");
    }
    if (auto* d = _difficulty.get(); d && Difficulty::currentMode())
        d->SetGlossaData(Difficulty::currentMode()->name.get());
    auto* chapter = SaveInfo::GetCurrentChapterData();
    const bool presents = chapter && chapter == _presentsChapter.get();
    if (auto* s = _presentsSection.get()) s->SetActive(presents);
    if (auto* s = _familyElementsSection.get()) s->SetActive(!presents);
    // The presents images are coloured in the presents chapter alone; elsewhere their section is
    // hidden and the count stays 0.
    const int delivered = presents ? ColourPresents() : 0;
    // What the screen shows of the run, in one line a run's script or a person can read.
    if (stats) {
        const auto& item = stats->statsItem;
        // Counts through Collected rather than isActive, which stays false until the element's own
        // Start has run.
        int lit = 0;
        for (auto& e : _familyElements)
            if (auto* element = e.get(); element && element->Collected()) ++lit;
        const std::string shown = presents
                                      ? fmt::format("presents {} of {}", delivered, _presentsImages.size())
                                      : fmt::format("family {} of {}", lit, _familyElements.size());
        engine::Log::Info("GameOver: a {} run; time {}, coins {}, score {}, {}", _won ? "won" : "lost",
                          FormatTime(item.time), item.coins, item.score, shown);
    }
    if (auto* p = _respawnPanel.get()) p->SetActive(false);
    _statsShown = true;
}

// With 3 presents found and 5 images, indices 0 to 2 turn white and 3 and 4 dark. Without a tree
// all are dark; without the mode the images keep their colours. The returned count is not capped
// at the number of images.
int GameOver::ColourPresents() {
    auto* mode = PresentsMode::instance.get();
    if (!mode) return 0;
    const int found = mode->tree() ? mode->tree()->GetPresentsFound() : 0;
    for (size_t i = 0; i < _presentsImages.size(); ++i)
        if (auto* image = _presentsImages[i].get())
            image->color = static_cast<int>(i) < found ? kPresentFound : kPresentMissing;
    return found;
}

void GameOver::Respawn() {
    // Checked again at the press, as the offer was made earlier, in Start.
    if (!Lives::CanRespawn()) return;
    // A copy for the callback, which outlasts this call and must not read the member of a screen
    // that is being unloaded.
    auto triggers = _respawnTriggers;
    Ads::RequestRewardedAd(
        [triggers] {
            // Nothing is loaded here: removing the two menu scenes uncovers the run that is still
            // there.
            SceneTransitionRequest request;
            request.unloadScenes = std::vector<std::string>{"MenuGameOver", "MenuGlobal"};
            SceneTransition::Transition(std::move(request));
            // The screen is being unloaded: the rest runs on the process-wide runner.
            CoroutineRunner::RunCoroutine(
                [](std::vector<Orvak::Common::GameEvents::GameEventTrigger> t) -> engine::Routine {
                    // The triggers arrive as a parameter because parameters are kept in the
                    // coroutine frame, whereas captures would vanish with the temporary lambda.
                    // They run before the player is reset.
                    GameEventManager::Execute(t);
                    if (auto* player = Actor_Player::player.get())
                        if (auto* caught = player->GetBehaviour<Actor_Caught>()) caught->StartReset(true);
                    co_return;
                }(triggers));
        },
        nullptr, engine::Ref<engine::Object>(this));
}

void GameOver::Leave() {
    SendScoreOnce();
}

// Unlike RestartRequest, this leaves MenuGlobal off the unload list.
SceneTransitionRequest GameOver::MainMenuRequest() {
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"MainMenu"};
    request.unloadScenes = std::vector<std::string>{"Game", "LockLayout", "FarmHouse", "MenuGameOver"};
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 1.0f;
    request.activeSceneName = "MainMenu";
    return request;
}

SceneTransitionRequest GameOver::RestartRequest() {
    SceneTransitionRequest request;
    // Game and FarmHouse stand in both lists, so the restart gets fresh copies instead of the
    // scenes of the finished run.
    request.loadScenes = std::vector<std::string>{"Game", "FarmHouse"};
    request.unloadScenes =
        std::vector<std::string>{"Game", "LockLayout", "FarmHouse", "MenuGameOver", "MenuGlobal"};
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 1.0f;
    request.activeSceneName = "FarmHouse";
    return request;
}

void GameOver::MainMenu() {
    // The score goes out before the transition starts, while the run's statistics can still be
    // reached; Restart keeps the same order.
    Leave();
    SceneTransition::Transition(MainMenuRequest());
}

void GameOver::Restart() {
    Leave();
    SceneTransition::Transition(RestartRequest());
}
