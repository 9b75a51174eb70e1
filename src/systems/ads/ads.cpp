#include "systems/ads/ads.h"

#include <memory>

#include "common/spine/scene_transition.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/engine.h"
#include "engine/core/startup_hooks.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Ads", &Ads::Initialize);
const engine::StaticResetRegistrar g_reset("Ads", &Ads::Reset);

bool OwnerGone(const engine::Ref<engine::Object>& owner) {
    return owner.assigned() && !owner;
}

engine::Routine SkipNextFrame(Ads::AdCallback skipped, engine::Ref<engine::Object> owner) {
    co_await engine::WaitNextFrame{};
    if (skipped && !OwnerGone(owner)) skipped();
}

void EndSkipped(Ads::AdCallback skipped, engine::Ref<engine::Object> owner) {
    if (!engine::Engine::HasCurrent()) return;
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(
        SkipNextFrame(std::move(skipped), std::move(owner)));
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
    return "?";
}

Ads::StateData& Ads::State() {
    static StateData s;
    return s;
}

void Ads::Initialize() {}

bool Ads::isInitialized() {
    auto* system = activeAdSystem();
    return system && system->isInitialized();
}

void Ads::CreateAdSystem() {}

void Ads::RequestBannerAd() {
    if (auto* system = activeAdSystem()) system->ShowBannerAd();
}

void Ads::RequestInterstitial(AdCallback, AdCallback adSkippedCallback, engine::Ref<engine::Object> owner) {
    EndSkipped(std::move(adSkippedCallback), std::move(owner));
}

void Ads::RequestRewardedAd(AdCallback, AdCallback adSkippedCallback, engine::Ref<engine::Object> owner) {
    EndSkipped(std::move(adSkippedCallback), std::move(owner));
}

void Ads::UnloadUI() {
    Orvak::Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = std::vector<std::string>{"LivesScreen"};
    Orvak::Common::Utility::SceneTransition::Transition(std::move(request));
}

void Ads::Reset() {
    State().activeAdSystem.reset();
}
