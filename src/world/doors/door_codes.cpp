/*
 * Generates and holds one run's door locks in static vectors, where the number of a door or lock
 * is its index. `generated()` tests whether the keypad codes are non-empty, so checked reads and
 * unlocks are refused until GenerateDoorCodes has run. An unlock passes a validator, sets its flag
 * and then invokes its event. ResetDoorCodes empties the data but keeps the listeners, so they may
 * subscribe before a run's codes exist; Reset drops both.
 */
#include "world/doors/door_codes.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/math/random.h"

namespace {
const engine::StaticResetRegistrar g_reset("DoorCodes", &DoorCodes::Reset);

// The capitals without I, O and S, which read as digits on a keypad.
constexpr const char* kLetterPool = "ABCDEFGHJKLMNPQRTUVWXYZ";
}  // namespace

void DoorCodes::ResetDoorCodes() {
    _doorCodes.clear();
    _codeDoorsUnlocked.clear();
    _wireCodes.clear();
    _wireDoorsUnlocked.clear();
    _atomicLocksUnlocked.clear();
}

// Digits are joined as text, so leading zeros stay: picks of 0, 7, 3 and 9 give "0739".
std::string DoorCodes::GenerateKeypadCode() {
    std::string code;
    for (int i = 0; i < _codeLength; ++i)
        code += static_cast<char>('0' + engine::Random::Range(0, 10));
    return code;
}

void DoorCodes::GenerateDoorCodes() {
    ResetDoorCodes();
    std::string pool = kLetterPool;
    for (int i = 0; i < _maxDoorCodes; ++i) {
        // A used letter leaves the pool, so no two doors share one: the 23 letters shrink to 18
        // after five doors. A first pick of 8 takes J, and a second pick of 8 then takes K. The
        // digits are not compared, so two doors may get the same ones.
        const int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
        auto code = std::make_shared<DoorCode>();
        code->idLetter = std::string(1, pool[static_cast<size_t>(pick)]);
        code->code = GenerateKeypadCode();
        pool.erase(static_cast<size_t>(pick), 1);
        _doorCodes.push_back(std::move(code));
        // Grows in step with `_doorCodes`, since one checked door number indexes both vectors.
        _codeDoorsUnlocked.emplace_back();
    }
    for (int i = 0; i < _maxWireCodes; ++i) {
        // Five doors draw from the four values 0 to 3, so at least two of them share a wire code.
        _wireCodes.push_back(engine::Random::Range(0, 4));
        _wireDoorsUnlocked.push_back(false);
    }
    for (int i = 0; i < _maxAtomicLocks; ++i)
        _atomicLocksUnlocked.push_back(false);
    for (auto& c : _doorCodes)
        engine::Log::Info("{} | {}", c->idLetter, c->code);
    for (size_t i = 0; i < _wireCodes.size(); ++i)
        engine::Log::Info("{} | {}", i, _wireCodes[i]);
    for (size_t i = 0; i < _atomicLocksUnlocked.size(); ++i)
        engine::Log::Info("{} | {}", i, _atomicLocksUnlocked[i] ? "True" : "False");
    // Goes out last, so that listeners find every vector filled.
    _doorCodesGeneratedEvent.Invoke();
}

// Logs a refusal and returns `ok` unchanged. The caller's `reported` flag is set at the first
// refusal and not cleared here, so it silences later ones of whatever kind; with a null pointer
// each refusal is logged.
bool DoorCodes::Check(bool ok, const std::string& who, const std::string& what, bool* reported) {
    if (!ok && !(reported && *reported)) {
        engine::Log::Error("{}: {}; ignored", who, what);
        if (reported) *reported = true;
    }
    return ok;
}

bool DoorCodes::ValidKeypad(int doorIndex, int groupIndex, const std::string& who, bool* reported) {
    // The chain stops at the first failed check, so one call logs one line at most. The ranges in
    // the messages are literals and have to be changed together with the constants.
    return Check(generated(), who, "the door codes are not generated yet", reported) &&
           Check(doorIndex >= 0 && doorIndex < _maxDoorCodes, who,
                 "keypad door number " + std::to_string(doorIndex) + " is outside 0-4", reported) &&
           Check(groupIndex >= 0 && groupIndex < kDoorGroups, who,
                 "door group " + std::to_string(groupIndex) + " is outside 0-2", reported);
}

bool DoorCodes::ValidWireDoor(int doorIndex, const std::string& who, bool* reported) {
    return Check(generated(), who, "the door codes are not generated yet", reported) &&
           Check(doorIndex >= 0 && doorIndex < _maxWireCodes, who,
                 "wire door number " + std::to_string(doorIndex) + " is outside 0-4", reported);
}

bool DoorCodes::ValidAtomicLock(int index, const std::string& who, bool* reported) {
    return Check(generated(), who, "the door codes are not generated yet", reported) &&
           Check(index >= 0 && index < _maxAtomicLocks, who,
                 "atomic lock number " + std::to_string(index) + " is outside 0-9", reported);
}

std::shared_ptr<const DoorCode> DoorCodes::Code(int doorIndex, const std::string& who, bool* reported) {
    // Group 0 passes the group check, so only generation and the door number are tested.
    if (!ValidKeypad(doorIndex, 0, who, reported)) return nullptr;
    return _doorCodes[static_cast<size_t>(doorIndex)];
}

// False means either locked or refused; only the log tells the two apart.
bool DoorCodes::GroupUnlocked(int doorIndex, int groupIndex, const std::string& who, bool* reported) {
    return ValidKeypad(doorIndex, groupIndex, who, reported) &&
           _codeDoorsUnlocked[static_cast<size_t>(doorIndex)].doorGroup[static_cast<size_t>(groupIndex)];
}

int DoorCodes::WireCode(int doorIndex, const std::string& who, bool* reported) {
    // -1 lies outside the wire codes 0 to 3, so a refusal cannot match a real one.
    return ValidWireDoor(doorIndex, who, reported) ? _wireCodes[static_cast<size_t>(doorIndex)] : -1;
}

bool DoorCodes::WireDoorUnlocked(int doorIndex, const std::string& who, bool* reported) {
    return ValidWireDoor(doorIndex, who, reported) && _wireDoorsUnlocked[static_cast<size_t>(doorIndex)];
}

bool DoorCodes::AtomicLockUnlocked(int index, const std::string& who, bool* reported) {
    return ValidAtomicLock(index, who, reported) && _atomicLocksUnlocked[static_cast<size_t>(index)];
}

void DoorCodes::UnlockDoor(int doorIndex, int groupIndex) {
    if (!ValidKeypad(doorIndex, groupIndex, "DoorCodes::UnlockDoor")) return;
    // Set before the event, so a listener that reads the registry finds the group open. Unlocking
    // it again sends the event again.
    _codeDoorsUnlocked[static_cast<size_t>(doorIndex)].doorGroup[static_cast<size_t>(groupIndex)] = true;
    _doorUnlockedEvent.Invoke(_doorCodes[static_cast<size_t>(doorIndex)], groupIndex);
}

void DoorCodes::KeypadFail(int doorIndex, int groupIndex) {
    if (!ValidKeypad(doorIndex, groupIndex, "DoorCodes::KeypadFail")) return;
    engine::Log::Info("KEypadFAil: doori: {}, gi: {}", doorIndex, groupIndex);
    _keypadFailEvent.Invoke(doorIndex, groupIndex);
}

void DoorCodes::UnlockWireCode(int doorIndex) {
    if (!ValidWireDoor(doorIndex, "DoorCodes::UnlockWireCode")) return;
    // Sets this door's flag only, even when other doors have the same wire code.
    _wireDoorsUnlocked[static_cast<size_t>(doorIndex)] = true;
    _wireCodeUnlockedEvent.Invoke(doorIndex);
}

void DoorCodes::UnlockAtomicLock(int index) {
    if (!ValidAtomicLock(index, "DoorCodes::UnlockAtomicLock")) return;
    _atomicLocksUnlocked[static_cast<size_t>(index)] = true;
    _atomicLockUnlocked.Invoke(index);
}

// No flag changes here, and `doorNum` reaches the listeners as given.
void DoorCodes::AtomicLockFailed(int doorNum) {
    _atomicLockFailed.Invoke(doorNum);
    engine::Log::Info("ATOMIC LOCK FAILED");
}

// Afterwards checked calls are refused until codes are generated again, and former listeners have
// to subscribe anew.
void DoorCodes::Reset() {
    ResetDoorCodes();
    _doorCodesGeneratedEvent.RemoveAllListeners();
    _doorUnlockedEvent.RemoveAllListeners();
    _keypadFailEvent.RemoveAllListeners();
    _exitKeypadEvent.RemoveAllListeners();
    _wireCodeUnlockedEvent.RemoveAllListeners();
    _atomicLockUnlocked.RemoveAllListeners();
    _atomicLockFailed.RemoveAllListeners();
    _atomicLockEnded.RemoveAllListeners();
    _exitAtomicLockEvent.RemoveAllListeners();
}
