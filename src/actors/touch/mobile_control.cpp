#include "actors/touch/mobile_control.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"

ENGINE_REGISTER_TYPE(MobileControl);

std::map<int, engine::Ref<MobileControl>>& MobileControl::UsedFingerIDs() {
    static std::map<int, engine::Ref<MobileControl>> ids;
    return ids;
}

void MobileControl::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameStatePicker", _gameStatePicker);
    a("_rectangle", _rectangle);
}

void MobileControl::OnDestroy() {
    // A destroyed control's finger is free for the others.
    if (_currentTouchIndex >= 0 && FingerOwner(_currentTouchIndex) == this)
        DeregisterFingerID(_currentTouchIndex);
}

void MobileControl::SetActive(bool active) {
    gameObject()->SetActive(active);
    if (auto* r = _rectangle.get()) r->gameObject()->SetActive(active);
    if (!active) OnUp();
}

void MobileControl::UpdateControl() {
    if (CanAcceptInput())
        EvaluateInput();
    else
        Up();
}

bool MobileControl::CanAcceptInput() {
    using S = GameState::State;
    const auto& p = _gameStatePicker;
    if (GameState::gameState != p.state) return false;
    switch (p.state) {
        case S::Menu:
            if (GameState::menuSubState != p.menuSubState) return false;
            break;
        case S::Gameplay:
            if (GameState::gameplaySubstate != p.gameplaySubState) return false;
            break;
        case S::External:
            if (GameState::externalSubstate != p.externalSubState) return false;
            break;
        case S::Loading:
            break;
    }
    auto* r = _rectangle.get();
    return r && gameObject()->activeInHierarchy();
}

bool MobileControl::Contains(glm::vec2 screenPoint) const {
    auto* r = _rectangle.get();
    return r && r->ContainsScreenPoint(screenPoint);
}

void MobileControl::EvaluateInput() {
    if (_currentTouchIndex >= 0) {
        const engine::Touch t = GetTouchByFingerID(_currentTouchIndex);
        if (t.fingerId < 0 || t.phase == engine::TouchPhase::Ended ||
            t.phase == engine::TouchPhase::Canceled) {
            OnUp();
        } else if (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) {
            _touchPos = t.position;
            Down();
        }
        return;
    }
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.phase != engine::TouchPhase::Began || !Contains(t.position) || FingerIDInUse(t.fingerId))
            continue;
        _currentTouchIndex = t.fingerId;
        RegisterFingerID(t.fingerId, this);
        _touchPos = t.position;
        OnDown();
        return;
    }
    Up();
}

void MobileControl::ForceOnDown(int fingerIndex) {
    if (fingerIndex >= 0) _touchPos = GetTouchByFingerID(fingerIndex).position;
    _currentTouchIndex = fingerIndex;
    OnDown();
}

void MobileControl::OnDown() {
    _touched = true;
    _up = false;
    _onUp = false;
    _down = true;
    _onDown = true;
}

void MobileControl::Down() {
    _touched = true;
    _up = false;
    _onUp = false;
    _down = true;
    _onDown = false;
}

void MobileControl::OnUp() {
    _up = true;
    _onUp = true;
    _down = false;
    _onDown = false;
    ResetInput();
}

void MobileControl::Up() {
    _up = true;
    _onUp = false;
    _down = false;
    _onDown = false;
    ResetInput();
}

void MobileControl::ResetInput() {
    _touched = false;
    _up = true;
    if (_currentTouchIndex >= 0) {
        // Only the owner frees the finger: a multi-button's members follow it unregistered.
        if (FingerOwner(_currentTouchIndex) == this) DeregisterFingerID(_currentTouchIndex);
        _currentTouchIndex = -1;
    }
}

bool MobileControl::FingerIDInUse(int fingerID) {
    return FingerOwner(fingerID) != nullptr;
}

void MobileControl::RegisterFingerID(int fingerID, MobileControl* mobileControl) {
    auto& ids = UsedFingerIDs();
    auto it = ids.find(fingerID);
    if (it == ids.end())
        ids.emplace(fingerID, mobileControl);
    else if (!it->second)  // the owner was destroyed
        it->second = mobileControl;
}

void MobileControl::DeregisterFingerID(int fingerID) {
    UsedFingerIDs().erase(fingerID);
}

void MobileControl::ClearAllFingerIDs() {
    UsedFingerIDs().clear();
}

engine::Touch MobileControl::GetTouchByFingerID(int fingerID) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        auto t = engine::Input::GetTouch(i);
        if (t.fingerId == fingerID) return t;
    }
    engine::Touch none;
    none.fingerId = -1;
    return none;
}

MobileControl* MobileControl::FingerOwner(int fingerID) {
    auto& ids = UsedFingerIDs();
    auto it = ids.find(fingerID);
    return it == ids.end() ? nullptr : it->second.get();
}
