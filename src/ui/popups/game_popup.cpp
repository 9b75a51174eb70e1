#include "ui/popups/game_popup.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/cursor.h"
#include "engine/ui/ui_operations.h"

ENGINE_REGISTER_TYPE(GamePopup);
ENGINE_UI_OPERATION(GamePopup, Close);

void GamePopup::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_destroyOnClose", _destroyOnClose);
    a("gameSubstate", gameSubstate);
}

void GamePopup::Start() {
    if (engine::Cursor::lockState() == engine::CursorLockMode::Locked) {
        _cursorLocked = true;
        engine::Cursor::setLockState(engine::CursorLockMode::None);
        engine::Cursor::setVisible(true);
    }
}

void GamePopup::Update() {
    // Closed this frame: whoever closed it (a catch, a cinematic) may have set the sub-state.
    if (isClosing()) return;
    if (GameState::gameState == GameState::State::Gameplay) GameState::ChangeToGameplayState(gameSubstate);
}

void GamePopup::OnDestroy() {
    // A catch or a cinematic may have taken the sub-state meanwhile: only the popup's own is given
    // back to free roam.
    if (GameState::gameState == GameState::State::Gameplay && GameState::gameplaySubstate == gameSubstate)
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
}

bool GamePopup::isClosing() const {
    return destroyRequested() || !gameObject() || gameObject()->destroyRequested();
}

void GamePopup::Close() {
    if (_cursorLocked) {
        engine::Cursor::setLockState(engine::CursorLockMode::Locked);
        engine::Cursor::setVisible(false);
    }
    engine::GameObject* go = gameObject();
    if (!go || go->destroyRequested()) return;
    if (_destroyOnClose)
        engine::Object::Destroy(go);
    else
        go->SetActive(false);
}
