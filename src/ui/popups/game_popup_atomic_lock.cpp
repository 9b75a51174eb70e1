/*
 * Plays one atomic-lock puzzle from grid to verdict. The grid controller raises win, broken chain
 * and chain started; the first two lead through StartEnd into one end routine, which shows the
 * result, tells DoorCodes and closes. The running routine is itself the ending state, and it
 * blocks further verdicts, Escape and BackOut. _endedRaised is shared by BackOut and OnDestroy so
 * that atomicLockEnded goes out once per popup.
 */
#include "ui/popups/game_popup_atomic_lock.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_operations.h"
#include "systems/audio/fmod_event_manager.h"
#include "ui/popups/game_popup_modal.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(GamePopup_AtomicLock);
ENGINE_UI_OPERATION(GamePopup_AtomicLock, BackOut);

void GamePopup_AtomicLock::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_doorNum", _doorNum);
    a("_gridController", _gridController);
    a("_endStateBackdropImage", _endStateBackdropImage);
    a("_endStateIndicatorImage", _endStateIndicatorImage);
    a("_stateColors", _stateColors);
    a("_lockIndicatorSprite", _lockIndicatorSprite);
    a("_unlockedIndicatorSprite", _unlockedIndicatorSprite);
    a("_failIndicatorSprite", _failIndicatorSprite);
    a("_backButtonGO", _backButtonGO);
    a("_successSFXString", _successSFXString);
    a("_failSFXString", _failSFXString);
    a("_completePuzzleSFXString", _completePuzzleSFXString);
    a("_hitGateSFXString", _hitGateSFXString);
    a("_startPuzzleSFXString", _startPuzzleSFXString);
    a("_flashTime", _flashTime);
}

void GamePopup_AtomicLock::Start() {
    GamePopup::Start();
    if (auto* img = _endStateBackdropImage.get()) img->gameObject()->SetActive(false);
    if (auto* img = _endStateIndicatorImage.get()) img->setEnabled(false);
    auto* grid = _gridController.get();
    // The order matters: the grid is built only once it exists and the lock number is valid. On
    // failure the popup backs out before any listener is attached, and BackOut still raises
    // atomicLockEnded.
    if (!grid ||
        !DoorCodes::ValidAtomicLock(_doorNum, "GamePopup_AtomicLock \"" + gameObject()->name() + "\"") ||
        !grid->BuildGrid()) {
        engine::Log::Error("GamePopup_AtomicLock \"{}\": no puzzle to play; the popup backs out",
                           gameObject()->name());
        BackOut();
        return;
    }
    grid->winEvent.AddListener(this, &GamePopup_AtomicLock::Win);
    grid->breakChainEvent.AddListener(this, &GamePopup_AtomicLock::Fail);
    grid->chainStartedEvent.AddListener(this, &GamePopup_AtomicLock::ChainStarted);
}

void GamePopup_AtomicLock::Update() {
    GamePopup::Update();
    // Escape belongs to a modal while one is on top, and it must not cut off an end sequence.
    if (isClosing() || ending() || GamePopup_Modal::top()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackOut();
}

void GamePopup_AtomicLock::PlaySound(const std::string& path) {
    if (!path.empty()) FMODEventManager::PlayOneShot(path, gameObject());
}

void GamePopup_AtomicLock::ChainStarted() {
    PlaySound(_startPuzzleSFXString);
}

// The first verdict counts. A win or a break that arrives while the end routine runs is dropped,
// so DoorCodes hears one result.
void GamePopup_AtomicLock::Win() {
    if (ending()) return;
    StartEnd(true);
    PlaySound(_completePuzzleSFXString);
}

void GamePopup_AtomicLock::Fail() {
    if (ending()) return;
    StartEnd(false);
    PlaySound(_hitGateSFXString);
}

void GamePopup_AtomicLock::StartEnd(bool success) {
    _endAtomicLockRoutine = StartCoroutine(EndAtomicLockRoutine(success));
}

engine::Routine GamePopup_AtomicLock::EndAtomicLockRoutine(bool success) {
    const float f = std::max(_flashTime, 0.0f);
    // Both branches last 0.5 s plus 4.5 flash times. At 0.2 s, success waits 0.225 and 0.675 s;
    // failure waits 0.1 s, three flashes of 0.2 s and two gaps of 0.1 s. Either way that is 0.9 s,
    // or 1.4 s in all.
    const float overall = 4.5f * f;
    if (auto* back = _backButtonGO.get()) back->SetActive(false);
    if (auto* grid = _gridController.get()) success ? grid->FlashChain() : grid->FlashGates();
    co_await engine::WaitForSeconds{0.5f};
    // Index into _stateColors: 2 for success, 0 for failure. A list too short for it leaves the
    // backdrop's colour as it was.
    const size_t colour = success ? 2 : 0;
    if (auto* img = _endStateBackdropImage.get()) {
        if (colour < _stateColors.size()) img->color = _stateColors[colour];
        img->gameObject()->SetActive(true);
    }
    auto* indicator = _endStateIndicatorImage.get();
    if (success) {
        if (indicator) {
            indicator->sprite = _lockIndicatorSprite;
            indicator->setEnabled(true);
        }
        co_await engine::WaitForSeconds{overall * 0.25f};
        if (indicator) indicator->sprite = _unlockedIndicatorSprite;
        PlaySound(_successSFXString);
        co_await engine::WaitForSeconds{overall * 0.75f};
        // The verdict waits until the sequence has played, and goes out before Close;
        // atomicLockEnded follows from OnDestroy.
        DoorCodes::UnlockAtomicLock(_doorNum);
    } else {
        if (indicator) {
            indicator->sprite = _failIndicatorSprite;
            indicator->setEnabled(false);
        }
        PlaySound(_failSFXString);
        co_await engine::WaitForSeconds{f * 0.5f};
        for (int flash = 0; flash < 3; ++flash) {
            // The first flash skips the dark gap, because the indicator was already off for half a
            // flash time before the loop.
            if (flash > 0) {
                if (indicator) indicator->setEnabled(false);
                co_await engine::WaitForSeconds{f * 0.5f};
            }
            if (indicator) indicator->setEnabled(true);
            co_await engine::WaitForSeconds{f};
        }
        DoorCodes::AtomicLockFailed(_doorNum);
    }
    // Not BackOut, which refuses while this routine is running.
    Close();
}

// Leaves without a verdict. The event is raised at once instead of waiting for the destruction,
// and the flag stops OnDestroy from raising it again.
void GamePopup_AtomicLock::BackOut() {
    if (ending() || isClosing()) return;
    if (!_endedRaised) DoorCodes::atomicLockEnded().Invoke();
    _endedRaised = true;
    Close();
}

void GamePopup_AtomicLock::OnDestroy() {
    GamePopup::OnDestroy();
    // Closed by anything else (a catch, a scene change): the lock in use is still set free.
    if (!_endedRaised) DoorCodes::atomicLockEnded().Invoke();
    _endedRaised = true;
}
