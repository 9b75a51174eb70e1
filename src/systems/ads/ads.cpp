/*
 * Connects the game's advert triggers to one replaceable advert system and keeps at most one
 * waiting request for each advert kind. The start-up hook listens to the main menu; when its event
 * fires, a system is created, its outcome events are connected and the banner is requested. A
 * request with callbacks is stored in the slot of its kind before the advert is shown, and the
 * system's closed, failed or finished event later empties that slot through End. Game events that
 * merely show an interstitial or show or hide the banner go straight to the system and store no
 * request.
 */
#include "systems/ads/ads.h"

#include <memory>

#include "actors/player/actor_hud.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/scene_transition.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "systems/ads/ad_system_yodo1.h"
#include "ui/gameover/ui_lives_screen.h"
#include "ui/menus/main_menu.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Ads", &Ads::Initialize);
const engine::StaticResetRegistrar g_reset("Ads", &Ads::Reset);

// Tells a request made without an owner, whose callbacks still run, from one whose owner was set
// and has since been destroyed.
bool OwnerGone(const engine::Ref<engine::Object>& owner) {
    return owner.assigned() && !owner;
}

// Both parameters are taken by value because they are used after the caller has returned. The
// owner is tested after the wait, so an owner destroyed in the meantime hears nothing.
engine::Routine SkipRoutine(Ads::AdCallback skipped, engine::Ref<engine::Object> owner) {
    co_await engine::WaitNextFrame{};
    if (skipped && !OwnerGone(owner)) skipped();
}
}  // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "Banner";
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::RewardedVideo:
            return "RewardedVideo";
    }
    // Reached for a value outside the enumeration, such as one made by a cast.
    return "?";
}

// Built on first use, so it does not depend on the order in which static objects of different
// files are constructed.
Ads::StateData& Ads::State() {
    static StateData s;
    return s;
}

void Ads::Initialize() {
    MainMenu::copaInitializedEvent().AddListener(&Ads::CreateAdSystem);
    // From the start, so that a lost life always ends, whether adverts exist or not.
    UI_LivesScreen::liveLostEvent().AddListener(&Ads::OnLiveLost);
}

bool Ads::isInitialized() {
    auto* system = activeAdSystem();
    return system && system->isInitialized();
}

// Can run again to replace the system. The listeners on the system are added each time because
// those events belong to the new object, while Subscribe guards itself because its sources outlive
// a single system.
void Ads::CreateAdSystem() {
    auto& s = State();
    // Requests waiting on the old system would never hear their outcome.
    for (size_t k = 0; k < s.requests.size(); ++k)
        if (s.requests[k]) End(static_cast<AdKind>(k), false);
    s.activeAdSystem = std::make_unique<AdSystem_Yodo1>();
    s.activeAdSystem->Initialize();
    s.activeAdSystem->adClosedEvent().AddListener(&Ads::OnClosed);
    s.activeAdSystem->adFailedEvent().AddListener(&Ads::OnFailed);
    s.activeAdSystem->adFinishedEvent().AddListener(&Ads::OnFinished);
    Subscribe();
    RequestBannerAd();
}

void Ads::Subscribe() {
    auto& s = State();
    if (s.subscribed) return;
    s.subscribed = true;
    if (auto* events = GameEventDatabase::instance()) {
        if (events->adInterstitialEvent)
            GameEventManager::AddListener(events->adInterstitialEvent.get(), &OnAdInterstitial);
        if (events->adBannerEvent) GameEventManager::AddListener(events->adBannerEvent.get(), &OnAdBanner);
        if (events->adBannerDestroyEvent)
            GameEventManager::AddListener(events->adBannerDestroyEvent.get(), &OnAdBannerDestroy);
        if (events->adRewardEvent) GameEventManager::AddListener(events->adRewardEvent.get(), &OnAdReward);
    }
    Actor_Hud::requestAdEvent().AddListener(&Ads::OnRequestAd);
    if (engine::Engine::HasCurrent()) {
        // The system is looked up when a scene loads, not captured, so the handler follows a
        // replacement and copes with there being none.
        engine::Engine::Current().scenes().sceneLoaded.push_back([](engine::Scene* scene) {
            // Entering the game hides the banner.
            if (scene && scene->name() == "Game")
                if (auto* system = activeAdSystem()) system->HideBannerAd();
        });
    }
}

void Ads::RequestBannerAd() {
    if (auto* system = activeAdSystem()) system->ShowBannerAd();
}

void Ads::RequestInterstitial(AdCallback adFinishedCallback, AdCallback adSkippedCallback,
                              engine::Ref<engine::Object> owner) {
    Request(AdKind::Interstitial, std::move(adFinishedCallback), std::move(adSkippedCallback),
            std::move(owner));
}

void Ads::RequestRewardedAd(AdCallback adFinishedCallback, AdCallback adSkippedCallback,
                            engine::Ref<engine::Object> owner) {
    Request(AdKind::RewardedVideo, std::move(adFinishedCallback), std::move(adSkippedCallback),
            std::move(owner));
}

// The kind's enum value is the slot index: an interstitial uses slot 1 and a video slot 2, so one
// of each can wait together. If a video is already running, a second video request finds slot 2
// taken and is skipped, while the first keeps its callbacks.
void Ads::Request(AdKind kind, AdCallback finished, AdCallback skipped, engine::Ref<engine::Object> owner) {
    auto& s = State();
    auto* system = s.activeAdSystem.get();
    const bool video = kind == AdKind::RewardedVideo;
    const bool ready = system && (video ? system->VideoIsReady() : system->InterstitialIsReady());
    auto& slot = s.requests[static_cast<size_t>(kind)];
    if (!ready || slot) {
        engine::Log::Info("Ads: no {} can be shown now; the request ends skipped", AdKindName(kind));
        SkipNextFrame(std::move(skipped), std::move(owner));
        return;
    }
    // Filled before the advert is shown, so that End finds the request even if the system reports
    // an outcome from inside the show call.
    slot = PendingRequest{std::move(finished), std::move(skipped), std::move(owner)};
    if (video)
        system->ShowVideo();
    else
        system->ShowInterstitial();
}

// The wait keeps the callback out of the requesting call, so the code after the request runs
// first.
void Ads::SkipNextFrame(AdCallback skipped, engine::Ref<engine::Object> owner) {
    if (!engine::Engine::HasCurrent()) return;
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(SkipRoutine(std::move(skipped), std::move(owner)));
}

// The first outcome wins: if a video reports finished and then closed, the finished callback runs
// and the close finds the slot empty. An outcome with no request waiting is ignored in the same
// way.
void Ads::End(AdKind kind, bool finished) {
    auto& slot = State().requests[static_cast<size_t>(kind)];
    if (!slot) return;
    // Moved out and cleared before the callback runs, so that the callback can make a new request
    // of the same kind without finding the slot taken or having the new request erased afterwards.
    PendingRequest request = std::move(*slot);
    slot.reset();
    if (OwnerGone(request.owner)) return;
    if (auto& cb = finished ? request.finished : request.skipped) cb();
}

void Ads::OnClosed(AdKind kind) {
    End(kind, false);
}

void Ads::OnFailed(AdKind kind) {
    End(kind, false);
}

void Ads::OnFinished(AdKind kind) {
    End(kind, true);
}

// Both outcomes get the same function, so the lives screen is unloaded whether the advert was
// closed, failed or could not be shown.
void Ads::OnLiveLost() {
    RequestInterstitial(&Ads::UnloadUI, &Ads::UnloadUI);
}

void Ads::OnAdInterstitial(const GameEventInfo&) {
    if (auto* system = activeAdSystem()) system->ShowInterstitial();
}

void Ads::OnAdBanner(const GameEventInfo&) {
    RequestBannerAd();
}

void Ads::OnAdBannerDestroy(const GameEventInfo&) {
    if (auto* system = activeAdSystem()) system->HideBannerAd();
}

// Without callbacks the request still holds the video slot until its outcome, so another video
// request made meanwhile is skipped.
void Ads::OnAdReward(const GameEventInfo&) {
    RequestRewardedAd({}, {});
}

void Ads::OnRequestAd() {
    if (auto* system = activeAdSystem()) system->ShowInterstitial();
}

void Ads::UnloadUI() {
    Orvak::Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = std::vector<std::string>{"LivesScreen"};
    Orvak::Common::Utility::SceneTransition::Transition(std::move(request));
}

// Waiting requests are dropped here without calling either of their callbacks.
void Ads::Reset() {
    auto& s = State();
    MainMenu::copaInitializedEvent().RemoveListener(&Ads::CreateAdSystem);
    UI_LivesScreen::liveLostEvent().RemoveListener(&Ads::OnLiveLost);
    Actor_Hud::requestAdEvent().RemoveListener(&Ads::OnRequestAd);
    s.activeAdSystem.reset();
    for (auto& r : s.requests)
        r.reset();
    s.subscribed = false;
}
