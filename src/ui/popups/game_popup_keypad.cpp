/*
 * Takes a door code from on-screen keys or the keyboard and settles it. Both inputs reach TapKey,
 * which fills _readout; Confirm compares that with the door's code and starts ConfirmRoutine,
 * which shows the result, reports it to DoorCodes and closes. While that routine runs, keyboard
 * input, a second Confirm and the close button are ignored. However the popup ends, ScheduleExit
 * sends the exit event once, a frame later.
 */
#include "ui/popups/game_popup_keypad.h"

#include "common/game_events/game_event_manager.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_operations.h"
#include "systems/audio/fmod_event_manager.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/popups/menu_keys.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(GamePopup_Keypad);
ENGINE_UI_OPERATION(GamePopup_Keypad, TapKey);
ENGINE_UI_OPERATION(GamePopup_Keypad, Confirm);
ENGINE_UI_OPERATION(GamePopup_Keypad, CloseButton);
ENGINE_UI_OPERATION(GamePopup_Keypad, ShowText);
ENGINE_UI_OPERATION(GamePopup_Keypad, SetBackButtonState);

namespace {
// Takes plain numbers by value and touches no popup, since the popup may be gone when the next
// frame comes.
engine::Routine ExitAfterAFrame(int doorNumber, int groupIndex) {
    co_await engine::WaitNextFrame{};
    DoorCodes::exitKeypadEvent().Invoke(doorNumber, groupIndex);
    engine::Log::Info("INVOKEKEYPADEVENT: {}", doorNumber);
}
}  // namespace

void GamePopup_Keypad::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_doorNumber", _doorNumber);
    a("_groupIndex", _groupIndex);
    a("_readoutText", _readoutText);
    a("_letterText", _letterText);
    a("_dashes", _dashes);
    a("_successImage", _successImage);
    a("_screenImage", _screenImage);
    a("_neutralScreen", _neutralScreen);
    a("_successScreen", _successScreen);
    a("_failureScreen", _failureScreen);
    a("_keys", _keys);
    a("_backButton", _backButton);
    a("_successSFXString", _successSFXString);
    a("_failSFXString", _failSFXString);
    a("_keyPressedSFXString", _keyPressedSFXString);
    a("_gameEventTriggersOnFail", _gameEventTriggersOnFail);
}

std::string GamePopup_Keypad::Who() const {
    return "GamePopup_Keypad \"" + gameObject()->name() + "\"";
}

// Brings the screen to its neutral state before any key is heard. An unknown door leaves the
// letter blank. ClearReadout plays the key sound, so opening the keypad makes that sound too.
void GamePopup_Keypad::Awake() {
    if (auto* img = _successImage.get()) img->setEnabled(false);
    if (auto* img = _screenImage.get()) img->sprite = _neutralScreen;
    auto code = DoorCodes::Code(_doorNumber, Who());
    if (auto* letter = _letterText.get()) letter->text = code ? code->idLetter : std::string();
    ClearReadout();
    for (auto& ref : _keys) {
        auto* key = ref.get();
        if (!key) continue;
        key->Init();
        key->keyPressedEvent.AddListener(this, &GamePopup_Keypad::TapKey);
    }
}

void GamePopup_Keypad::PlaySound(const std::string& path) {
    FMODEventManager::PlayOneShot(path, gameObject());
}

void GamePopup_Keypad::Update() {
    GamePopup::Update();
    // Checked after the base update: a popup that is closing, showing its result or lying under a
    // modal takes no keys.
    if (isClosing() || confirming() || GamePopup_Modal::top()) return;
    // The keyboard works the keys: a digit presses its key, Enter confirms, Escape backs out.
    for (int d = 0; d <= 9; ++d) {
        if (!engine::Input::GetKeyDown(
                static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + d)))
            continue;
        const std::string digit(1, static_cast<char>('0' + d));
        // Goes through the on-screen key instead of calling TapKey, so a digit without a key in
        // _keys enters nothing.
        for (auto& ref : _keys)
            if (auto* key = ref.get(); key && key->key() == digit) key->Press();
    }
    // Read after the digits, so a digit pressed in the same frame as Enter is part of the code
    // that is compared.
    if (MenuKeys::EnterPressed()) {
        Confirm();
        return;
    }
    if (MenuKeys::TakeEscape()) CloseButton();
}

// The length is tested before the new digit is added. At "123" a 4 gives "1234", which stays on
// show; a 5 after that finds four characters, clears them and leaves "5".
void GamePopup_Keypad::TapKey(std::string s) {
    PlaySound(_keyPressedSFXString);
    // A fifth digit starts a new entry with that digit.
    if (_readout.size() > 3) ClearReadout();
    _readout += s;
    ShowText();
}

void GamePopup_Keypad::ClearReadout() {
    PlaySound(_keyPressedSFXString);
    _readout.clear();
    if (auto* t = _readoutText.get()) t->text.clear();
}

void GamePopup_Keypad::ShowText() {
    if (auto* t = _readoutText.get()) t->text = _readout;
}

void GamePopup_Keypad::SetBackButtonState(bool state) {
    if (auto* b = _backButton.get()) b->SetActive(state);
}

// The comparison is made now and passed on as a result, so keys tapped during the wait cannot
// change it. A short entry is a normal failure: "12" against "1234" is wrong. With no code or an
// invalid keypad, nothing happens and the popup stays open.
void GamePopup_Keypad::Confirm() {
    if (confirming()) return;
    auto code = DoorCodes::Code(_doorNumber, Who());
    if (!code || !DoorCodes::ValidKeypad(_doorNumber, _groupIndex, Who())) return;
    PlaySound(_keyPressedSFXString);
    _confirmRoutine = StartCoroutine(ConfirmRoutine(_readout == code->code));
}

// Shows the result first and acts on it after kConfirmTime. Success replaces the readout, letter
// and dashes with the success image; failure leaves them visible on the failure screen. The back
// button goes off first and is not brought back, as the popup closes at the end.
engine::Routine GamePopup_Keypad::ConfirmRoutine(bool success) {
    SetBackButtonState(false);
    if (auto* img = _screenImage.get()) img->sprite = success ? _successScreen : _failureScreen;
    if (auto* img = _successImage.get()) img->setEnabled(success);
    if (auto* t = _readoutText.get()) t->setEnabled(!success);
    if (auto* t = _letterText.get()) t->setEnabled(!success);
    if (auto* d = _dashes.get()) d->SetActive(!success);
    PlaySound(success ? _successSFXString : _failSFXString);
    co_await engine::WaitForSeconds{kConfirmTime};
    if (success) {
        DoorCodes::UnlockDoor(_doorNumber, _groupIndex);
    } else {
        // The door system hears of the failure before the configured game events run, and both
        // happen before the popup closes.
        DoorCodes::KeypadFail(_doorNumber, _groupIndex);
        Orvak::Common::GameEvents::GameEventManager::Execute(_gameEventTriggersOnFail);
    }
    Close();
}

// Leaves without a verdict: neither UnlockDoor nor KeypadFail is called.
void GamePopup_Keypad::CloseButton() {
    if (confirming()) return;
    ScheduleExit();
    Close();
}

// Runs on the shared runner, because a coroutine of this popup could not be counted on to survive
// its destruction. The flag matters because CloseButton schedules the exit and OnDestroy then asks
// for it again.
void GamePopup_Keypad::ScheduleExit() {
    if (_exitScheduled) return;
    _exitScheduled = true;
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(ExitAfterAFrame(_doorNumber, _groupIndex));
}

void GamePopup_Keypad::OnDestroy() {
    // Closed by a verdict, a catch or the queue: the keypads are freed all the same.
    ScheduleExit();
    GamePopup::OnDestroy();
}
