/*
 * Drives the online services from debug buttons and reports what comes back. Code redemption and
 * the lost-life run finish later, in a callback and a coroutine, and end in Answer, which logs the
 * text and shows it on screen. The advert buttons only log their outcome, and the remaining
 * buttons make their call and report nothing themselves.
 */
#include "systems/debug/debug_services.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/scene_transition.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_operations.h"
#include "systems/ads/ads.h"
#include "systems/difficulty/difficulty.h"
#include "systems/inventory/rewards_database.h"
#include "systems/leaderboards/leaderboard.h"
#include "systems/profile/coins.h"
#include "systems/web/toy_code_request.h"
#include "ui/gameover/ui_lives_screen.h"
#include "ui/menus/main_menu.h"

ENGINE_REGISTER_TYPE(Debug_Services);
ENGINE_UI_OPERATION(Debug_Services, Redeem);
ENGINE_UI_OPERATION(Debug_Services, ShowBoards);
ENGINE_UI_OPERATION(Debug_Services, LoseLife);
ENGINE_UI_OPERATION(Debug_Services, Respawn);
ENGINE_UI_OPERATION(Debug_Services, Interstitial);
ENGINE_UI_OPERATION(Debug_Services, CollectFamily);

void Debug_Services::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_codeField", _codeField);
    a("_answerText", _answerText);
    a("_answerShown", _answerShown);
}

void Debug_Services::Start() {
    if (_answerShown) _answerShown->SetActive(false);
    // The main menu does this once the age gate has its answer.
    if (!Ads::activeAdSystem()) MainMenu::copaInitializedEvent().Invoke();
}

void Debug_Services::Answer(const std::string& text) {
    engine::Log::Info("Debug_Services: {}", text);
    // The label gets at most the first 200 bytes; the log line above has the whole text.
    if (_answerText) _answerText->text = text.substr(0, 200);
    if (_answerShown) _answerShown->SetActive(true);
}

void Debug_Services::Redeem() {
    const std::string code = _codeField ? _codeField->text() : std::string();
    if (code.empty()) return;
    // Hidden again before the request goes out, so that whoever waits for it sees the new answer
    // and not the one from an earlier redemption.
    if (_answerShown) _answerShown->SetActive(false);
    // The callback can run after this method has returned, so it holds a Ref and tests it before
    // touching the object.
    engine::Ref<Debug_Services> self(this);
    ToyCodeRequest::RedeemCodeRequest(
        code, engine::Application::platform(), engine::Application::version(),
        [self](bool success, const std::string& message) {
            if (!self) return;
            if (!success) return self->Answer("redemption refused: " + message);
            // On success the message is the reward's id; on failure it is the text shown as the
            // reason for the refusal.
            auto reward = RewardsDatabase::GetReward(message);
            if (!reward) return self->Answer("Could not find reward id in RewardsDatabase");
            // Read before the pay-out so the answer can show the change: with 100 coins and a
            // reward of 50 it ends in "coins 100 -> 150".
            const int before = Coins::numCoins();
            RewardsDatabase::PayOut(*reward);
            self->Answer("redeemed " + message + ": coins " + std::to_string(before) + " -> " +
                         std::to_string(Coins::numCoins()));
        });
}

void Debug_Services::ShowBoards() {
    Leaderboard::ShowUI(Difficulty::currentMode());
}

void Debug_Services::LoseLife() {
    StartCoroutine(LifeLost());
}

// Runs across frames: requests the transition, waits for the lives screen, raises the lost-life
// event, then waits for the screen to go away before it answers.
engine::Routine Debug_Services::LifeLost() {
    Orvak::Common::Utility::SceneTransitionRequest load;
    load.loadScenes = std::vector<std::string>{"LivesScreen"};
    Orvak::Common::Utility::SceneTransition::Transition(std::move(load));
    auto& scenes = engine::Engine::Current().scenes();
    // The event must not be raised before the screen's scene is there. This wait also gives the
    // later one its meaning: a scene that had not appeared yet would count as closed at once.
    co_await engine::WaitUntil{[&scenes] { return scenes.GetSceneByName("LivesScreen") != nullptr; }};
    engine::Log::Info("Debug_Services: a life is lost");
    UI_LivesScreen::liveLostEvent().Invoke();
    co_await engine::WaitUntil{[&scenes] { return scenes.GetSceneByName("LivesScreen") == nullptr; }};
    Answer("the lives screen has closed; play goes on");
}

void Debug_Services::Respawn() {
    // Either outcome is only logged; nothing is respawned from here.
    Ads::RequestRewardedAd([] { engine::Log::Info("Debug_Services: the video was watched: respawn"); },
                           [] { engine::Log::Info("Debug_Services: no respawn"); }, this);
}

void Debug_Services::Interstitial() {
    Ads::RequestInterstitial(
        {}, [] { engine::Log::Info("Debug_Services: the interstitial is over"); }, this);
}

void Debug_Services::CollectFamily() {
    using Orvak::Common::GameEvents::GameEventDatabase;
    // Without a database instance or a family event set in it, the button does nothing.
    if (auto* events = GameEventDatabase::instance(); events && events->collectFamilyEvent)
        Orvak::Common::GameEvents::GameEventManager::Invoke(events->collectFamilyEvent.get(), {});
}
