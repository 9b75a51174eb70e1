/*
 * Switches between the game view and the menus, and lends out one context button. Pausing and game
 * over run their configured triggers and then request a scene transition, while the inventory only
 * hides the HUD root and runs its triggers. UpdateBehaviour decides when the pause input counts.
 * The context button holds a single click action, replaced by each new caller.
 */
#include "actors/player/actor_hud.h"

#include "actors/player/actor_input.h"
#include "common/game_events/game_event_manager.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/popups/menu_keys.h"

ENGINE_REGISTER_TYPE(Actor_Hud);

namespace {
// File-wide, so its listeners do not belong to one Actor_Hud; the registered reset hook removes
// them all.
Orvak::Common::Utility::SecureEvent<> g_requestAdEvent;
const engine::StaticResetRegistrar g_reset("Actor_Hud", [] { g_requestAdEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_Hud::requestAdEvent() {
    return g_requestAdEvent;
}

using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

void Actor_Hud::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("root", root);
    a("onPauseTriggers", onPauseTriggers);
    a("onInventoryTriggers", onInventoryTriggers);
    a("onGameOverTriggers", onGameOverTriggers);
    a("contextButton", contextButton);
    a("cinematicSkipButton", cinematicSkipButton);
    a("contextText", contextText);
}

void Actor_Hud::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
}

void Actor_Hud::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    auto* system = _input ? _input->inputSystem_Character() : nullptr;
    // An Escape that already closed a popup this frame does not pause as well.
    const bool keyTaken = engine::Input::GetKeyDown(engine::KeyCode::Escape) && !MenuKeys::EscapePending();
    if (system && system->pause.onDown() && !keyTaken && !GamePopup_Modal::top() &&
        GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam) {
        // Claimed before pausing, so the same key press is not handled again by a menu.
        MenuKeys::TakeEscape();
        Pause();
    }
}

// Hides the root and runs the triggers at once; only the callback waits for the transition. An
// empty callback adds no listener.
void Actor_Hud::Pause(std::function<void()> callback) {
    if (auto* r = root.get()) r->SetActive(false);
    GameEventManager::Execute(onPauseTriggers);
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"MenuGlobal"};
    if (callback) {
        // The bound lambda shares ownership of the function, so it outlives this call and is still
        // there when the transition reports back.
        auto done = std::make_shared<std::function<void()>>(std::move(callback));
        request.callback->AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(this, done.get(), [done] { (*done)(); }));
    }
    SceneTransition::Transition(std::move(request));
}

void Actor_Hud::OpenInventory() {
    if (auto* r = root.get()) r->SetActive(false);
    GameEventManager::Execute(onInventoryTriggers);
}

void Actor_Hud::CancelAdRoutine() {}

// Only shows the root again; it neither changes the game state nor unloads a scene.
void Actor_Hud::UnPause() {
    if (auto* r = root.get()) r->SetActive(true);
}

void Actor_Hud::GameOver() {
    GameEventManager::Execute(onGameOverTriggers);
    // UIPause is not FreeRoam, so from here on UpdateBehaviour ignores the pause input.
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"MenuGameOver", "MenuGlobal"};
    SceneTransition::Transition(std::move(request));
}

void Actor_Hud::ToggleCinematicSkipButton(bool state) {
    if (auto* button = cinematicSkipButton.get()) button->gameObject()->SetActive(state);
}

void Actor_Hud::EnableContextButton(Orvak::Glossa::GlossaData* text, std::function<void()> callback) {
    auto* button = contextButton.get();
    if (!button) return;
    button->gameObject()->SetActive(true);
    contextText.glossa = text;
    GlossaAutoAssigner::UpdateText(contextText);
    // Old listeners go first, or one click would also run the previous caller's action: after
    // hiding and then holding, a click must only drop.
    button->onClick.RemoveAllListeners();
    if (callback) button->onClick.AddListener(std::move(callback));
}

// Clears the button whoever set it, so a caller that still needs it has to enable it again, as
// Actor_Holding does after hiding.
void Actor_Hud::DisableContextButton() {
    auto* button = contextButton.get();
    if (!button) return;
    button->gameObject()->SetActive(false);
    button->onClick.RemoveAllListeners();
}

bool Actor_Hud::contextButtonShown() const {
    auto* button = contextButton.get();
    return button && button->gameObject()->activeSelf();
}
