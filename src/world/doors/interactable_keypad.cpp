/*
 * Turns taps into popup triggers, and the results announced by DoorCodes into screens, door
 * movement and alarm. Awake waits for the codes to be generated; that event runs InitializeDoor,
 * which subscribes to the unlock, fail and exit events and makes the keypad usable. A tap marks
 * the keypad active, and either outcome ends in Exit, which raises the exit event a frame later to
 * clear that mark. The events are shared by all keypads, so each handler first checks that door
 * and group are its own.
 */
#include "world/doors/interactable_keypad.h"

#include <cmath>

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(Interactable_Keypad);

void Interactable_Keypad::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_door", _door);
    a("_doorNumber", _doorNumber);
    a("_groupIndex", _groupIndex);
    a("_letterText", _letterText);
    a("_pinCodeText", _pinCodeText);
    a("_oppositeKeypad", _oppositeKeypad);
    a("_failScreen", _failScreen);
    a("_successScreen", _successScreen);
    a("_neutralScreen", _neutralScreen);
    a("_failWaitTime", _failWaitTime);
    a("_door0_KeypadPopups", _doorKeypadPopups[0]);
    a("_door1_KeypadPopups", _doorKeypadPopups[1]);
    a("_door2_KeypadPopups", _doorKeypadPopups[2]);
    a("_door3_KeypadPopups", _doorKeypadPopups[3]);
    a("_door4_KeypadPopups", _doorKeypadPopups[4]);
    a("_triggersOnUnlockDoor", _triggersOnUnlockDoor);
    a("_alarmFx", _alarmFx);
    a("_loopingAlarm", _loopingAlarm);
}

std::string Interactable_Keypad::Who() const {
    return "Interactable_Keypad \"" + gameObject()->name() + "\"";
}

void Interactable_Keypad::Awake() {
    DoorCodes::doorCodesGeneratedEvent().AddListener(this, &Interactable_Keypad::InitializeDoor);
}

void Interactable_Keypad::Start() {
    // Written as a negation so that NaN is caught too. A wait of 0 is reported but kept, while -2
    // or NaN also fails the second test and becomes 0.
    if (!(_failWaitTime > 0.0f)) {
        engine::Log::Error("{}: fail wait {} is not above 0; the fail state and the alarm last one frame",
                           Who(), _failWaitTime);
        if (!(_failWaitTime >= 0.0f)) _failWaitTime = 0.0f;
    }
    if (!_oppositeKeypad.assigned())
        engine::Log::Error("{}: no opposite keypad; it is treated as never active", Who());
}

void Interactable_Keypad::ShowScreen(engine::GameObject* screen) {
    // At most one screen stays on; a null argument turns all three off.
    for (auto* s : {_neutralScreen.get(), _successScreen.get(), _failScreen.get()})
        if (s) s->SetActive(s == screen);
}

void Interactable_Keypad::InitializeDoor() {
    ShowScreen(_neutralScreen.get());
    // Until the codes exist this flag is false and Interact opens nothing.
    _interactable = true;
    engine::Log::Info("InitializeDoor: {}", _doorNumber);
    DoorCodes::doorUnlockedEvent().AddListener(this, &Interactable_Keypad::OpenDoor);
    DoorCodes::keypadFailEvent().AddListener(this, &Interactable_Keypad::KeypadFail);
    DoorCodes::exitKeypadEvent().AddListener(this, &Interactable_Keypad::SetActiveFalse);
    if (auto* pin = _pinCodeText.get()) pin->text.clear();
    // Without a code for this door number the letter is left blank. The digits were cleared just
    // above and return only when OpenDoor writes them.
    auto code = DoorCodes::Code(_doorNumber, Who());
    if (auto* letter = _letterText.get()) letter->text = code ? code->idLetter : std::string();
}

void Interactable_Keypad::Interact(Actor* actor) {
    Interactable::Interact(actor);
    // A group already unlocked opens no popup again, and neither does a keypad that is still
    // showing its fail screen.
    if (!_interactable || DoorCodes::GroupUnlocked(_doorNumber, _groupIndex, Who())) return;
    if (_doorNumber < 0 || _doorNumber >= static_cast<int>(_doorKeypadPopups.size())) return;
    const auto& list = _doorKeypadPopups[static_cast<size_t>(_doorNumber)];
    if (_groupIndex < 0 || _groupIndex >= static_cast<int>(list.size())) {
        engine::Log::Error("{}: no keypad popup trigger for door {} group {}", Who(), _doorNumber,
                           _groupIndex);
        return;
    }
    auto trigger = list[static_cast<size_t>(_groupIndex)];
    trigger.Trigger(true);
    // Set only after every check has passed, so a refused tap cannot change which keypad of the
    // pair leads.
    _active = true;
}

// Both keypads of a pair ask this about the same event and must get opposite answers. If just one
// is active, it leads; otherwise the lower instance id does, so of ids 12 and 40 keypad 12 gets
// true and 40 gets false. This relies on the two naming each other as opposite. A keypad with no
// opposite, or itself as opposite, leads.
bool Interactable_Keypad::LeadsPair() const {
    const Interactable_Keypad* opposite = _oppositeKeypad.get();
    if (!opposite || opposite == this) return true;
    if (_active != opposite->_active) return _active;
    return instanceId() < opposite->instanceId();
}

void Interactable_Keypad::OpenDoor(std::shared_ptr<const DoorCode> code, int groupIndex) {
    if (groupIndex != _groupIndex || !code) return;
    // The event carries a code but no door number, so the keypad compares the code object itself
    // with the registry's entry at its own number. The range check has to come before the
    // indexing.
    const auto& codes = DoorCodes::doorCodes();
    if (_doorNumber < 0 || _doorNumber >= static_cast<int>(codes.size()) ||
        codes[static_cast<size_t>(_doorNumber)] != code ||
        !DoorCodes::GroupUnlocked(_doorNumber, _groupIndex, Who()))
        return;
    if (LeadsPair()) {
        if (auto* door = _door.get()) {
            // Unlocking comes first because TryToOpen only rattles a locked door.
            door->Unlock();
            // Opened, never shut: a door already open stays so.
            if (!door->open) door->TryToOpen();
        }
    }
    ShowScreen(_successScreen.get());
    Orvak::Common::GameEvents::GameEventManager::Execute(_triggersOnUnlockDoor);
    if (auto* pin = _pinCodeText.get()) pin->text = code->code;
    Exit();
}

void Interactable_Keypad::KeypadFail(int index, int groupIndex) {
    // A failure reported while the fail screen is up is dropped, so it does not lengthen the wait.
    if (index != _doorNumber || groupIndex != _groupIndex || _failRoutine.running()) return;
    _failRoutine = StartCoroutine(FailRoutine());
}

engine::Routine Interactable_Keypad::FailRoutine() {
    engine::Log::Info("FailRoutine start");
    if (LeadsPair()) {
        if (auto* fx = _alarmFx.get()) fx->Play();
        if (auto* alarm = _loopingAlarm.get()) alarm->Play(_failWaitTime);
    }
    ShowScreen(_failScreen.get());
    _interactable = false;
    co_await engine::WaitForSeconds{_failWaitTime};
    ShowScreen(_neutralScreen.get());
    _interactable = true;
    engine::Log::Info("FailRoutine end");
    Exit();
}

void Interactable_Keypad::Exit() {
    StartCoroutine(ExitNextFrame());
}

engine::Routine Interactable_Keypad::ExitNextFrame() {
    // The frame's delay keeps _active set while the current event is still being handed out. If it
    // were cleared at once, the opposite keypad could find neither active in LeadsPair, and both
    // or none might act.
    co_await engine::WaitNextFrame{};
    DoorCodes::exitKeypadEvent().Invoke(_doorNumber, _groupIndex);
    engine::Log::Info("INVOKEKEYPADEVENT: {}", _doorNumber);
}

void Interactable_Keypad::SetActiveFalse(int index, int groupIndex) {
    if (index != _doorNumber || groupIndex != _groupIndex) return;
    engine::Log::Info("keypad: {} Set false", _doorNumber);
    _active = false;
}
