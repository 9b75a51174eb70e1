/*
 * Opens popups one at a time: the show event puts templates in a queue, and Update takes the front
 * one when no popup is up and the game is in free roam. An opened popup then sets the substate it
 * asks for. Start and OnDestroy add and remove the listener on the same event.
 */
#include "ui/popups/hud_game_popups.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(HUD_GamePopups);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
constexpr const char* kPrefabKey = "Prefab";

// Null when there is no database or it holds no such event; OnDestroy asks again because the
// database may be gone by then.
Orvak::Common::GameEvents::GameEventData* ShowPopupEvent() {
    auto* db = GameEventDatabase::instance();
    return db ? db->showGamePopupEvent.get() : nullptr;
}
}  // namespace

void HUD_GamePopups::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_popupParent", _popupParent);
}

void HUD_GamePopups::Start() {
    if (auto* e = ShowPopupEvent()) {
        GameEventManager::AddListener(e, this, &HUD_GamePopups::ShowPopupReceived);
        _listening = true;
    } else {
        engine::Log::Warning(
            "HUD_GamePopups: the game-event database has no showGamePopupEvent; no popup opens");
    }
}

void HUD_GamePopups::OnDestroy() {
    if (_listening)
        if (auto* e = ShowPopupEvent())
            GameEventManager::RemoveListener(e, this, &HUD_GamePopups::ShowPopupReceived);
}

void HUD_GamePopups::ShowPopupReceived(const GameEventInfo& info) {
    if (!info.HasObject(kPrefabKey)) return;
    engine::Object* o = info.GetObject(kPrefabKey);
    if (!o) return;
    auto* tpl = dynamic_cast<engine::Template*>(o);
    if (!tpl) {
        engine::Log::Warning("HUD_GamePopups: \"{}\" under \"{}\" is not an object template; ignored",
                             o->name(), kPrefabKey);
        return;
    }
    // With A and B requested together, A opens first and B waits here until A is closing or gone
    // and free roam is back.
    _queue.emplace_back(tpl);
}

GamePopup* HUD_GamePopups::currentPopup() const {
    GamePopup* p = _currentPopup.get();
    // A popup that is closing counts as gone, so it does not block the next one and CloseCurrent
    // does not close it twice.
    return p && !p->isClosing() ? p : nullptr;
}

void HUD_GamePopups::Update() {
    if (_queue.empty() || currentPopup()) return;
    if (GameState::gameState != GameState::State::Gameplay ||
        GameState::gameplaySubstate != GameState::GameplaySubstate::FreeRoam)
        return;
    engine::Ref<engine::Template> tpl = _queue.front();
    _queue.pop_front();
    // The template may have gone while it waited; its entry is already popped, so the next update
    // tries the following one.
    if (!tpl) return;
    engine::Transform* parent = _popupParent ? _popupParent.get() : transform();
    auto* go = UI_Templates::Instantiate(tpl.get(), parent, "HUD_GamePopups");
    _currentPopup = go ? go->GetComponent<GamePopup>() : nullptr;
    // The popup holds the game from this frame on: the rest of the frame (the player's pause
    // button among it) must not see free roam under it.
    if (auto* popup = _currentPopup.get()) GameState::ChangeToGameplayState(popup->gameSubstate);
}

void HUD_GamePopups::CloseCurrent() {
    if (auto* p = currentPopup()) p->Close();
}
