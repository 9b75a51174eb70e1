#pragma once
// The registry of everything that locks a door in one run: five keypad codes (a letter without
// I, O and S, and four digits), five wire codes (0..3) and ten atomic-lock flags, with events for
// every unlock, failure and popup exit. The level generates it afresh at the start of a run.
//
// Numbers from scene data are checked: a keypad or wire door outside 0..4, a group outside 0..2,
// a lock outside 0..9 or any use before the first generation is refused with a log line that
// names the object asking.
#include <memory>
#include <string>
#include <vector>

#include "common/utility/secure_event.h"
#include "world/doors/door_code.h"
#include "world/doors/keypad_unlock_data.h"

class DoorCodes {
  public:
    static constexpr int _maxDoorCodes = 5;
    static constexpr int _codeLength = 4;
    static constexpr int _maxWireCodes = 5;
    static constexpr int _maxAtomicLocks = 10;
    static constexpr int kDoorGroups = 3;

    using Event = Orvak::Common::Utility::SecureEvent<>;
    using IntEvent = Orvak::Common::Utility::IntEvent;
    using IntIntEvent = Orvak::Common::Utility::IntIntEvent;

    static const std::vector<std::shared_ptr<const DoorCode>>& doorCodes() { return _doorCodes; }
    static const std::vector<KeypadUnlockData>& codeDoorsUnlocked() { return _codeDoorsUnlocked; }
    static const std::vector<int>& wireCodes() { return _wireCodes; }
    static const std::vector<bool>& wireDoorsUnlocked() { return _wireDoorsUnlocked; }
    static const std::vector<bool>& atomicLocksUnlocked() { return _atomicLocksUnlocked; }
    static bool generated() { return !_doorCodes.empty(); }

    static Event& doorCodesGeneratedEvent() { return _doorCodesGeneratedEvent; }
    static DoorCodeEvent& doorUnlockedEvent() { return _doorUnlockedEvent; }
    // (door index, group index) after a wrong code.
    static IntIntEvent& keypadFailEvent() { return _keypadFailEvent; }
    // (door index, group index) of the keypad popup being left, however it ends: only that door
    // group's keypads stop being active.
    static IntIntEvent& exitKeypadEvent() { return _exitKeypadEvent; }
    // The number of the wire door just unlocked (not its wire code, which other doors may share).
    static IntEvent& wireCodeUnlockedEvent() { return _wireCodeUnlockedEvent; }
    static IntEvent& atomicLockUnlocked() { return _atomicLockUnlocked; }
    static IntEvent& atomicLockFailed() { return _atomicLockFailed; }
    static Event& atomicLockEnded() { return _atomicLockEnded; }
    static Event& exitAtomicLockEvent() { return _exitAtomicLockEvent; }

    static void GenerateDoorCodes();
    static void ResetDoorCodes();
    static std::string GenerateKeypadCode();

    static void UnlockDoor(int doorIndex, int groupIndex);
    static void KeypadFail(int doorIndex, int groupIndex);
    static void UnlockWireCode(int doorIndex);
    static void UnlockAtomicLock(int index);
    static void AtomicLockFailed(int doorNum);

    // Checked reads for scene objects; `who` names the asker in the log line of a refusal. Askers
    // that read every frame pass `reported`, so a refusal is logged once.
    static std::shared_ptr<const DoorCode> Code(int doorIndex, const std::string& who,
                                                bool* reported = nullptr);
    static bool GroupUnlocked(int doorIndex, int groupIndex, const std::string& who,
                              bool* reported = nullptr);
    static bool WireDoorUnlocked(int doorIndex, const std::string& who, bool* reported = nullptr);
    static bool AtomicLockUnlocked(int index, const std::string& who, bool* reported = nullptr);
    // The wire code of a wire door, or -1 when refused.
    static int WireCode(int doorIndex, const std::string& who, bool* reported = nullptr);
    static bool ValidKeypad(int doorIndex, int groupIndex, const std::string& who, bool* reported = nullptr);
    static bool ValidWireDoor(int doorIndex, const std::string& who, bool* reported = nullptr);
    static bool ValidAtomicLock(int index, const std::string& who, bool* reported = nullptr);

    static void Reset();

  private:
    static bool Check(bool ok, const std::string& who, const std::string& what, bool* reported);

    static inline std::vector<std::shared_ptr<const DoorCode>> _doorCodes;
    static inline std::vector<KeypadUnlockData> _codeDoorsUnlocked;
    static inline std::vector<int> _wireCodes;
    static inline std::vector<bool> _wireDoorsUnlocked;
    static inline std::vector<bool> _atomicLocksUnlocked;

    static inline Event _doorCodesGeneratedEvent;
    static inline DoorCodeEvent _doorUnlockedEvent;
    static inline IntIntEvent _keypadFailEvent;
    static inline IntIntEvent _exitKeypadEvent;
    static inline IntEvent _wireCodeUnlockedEvent;
    static inline IntEvent _atomicLockUnlocked;
    static inline IntEvent _atomicLockFailed;
    static inline Event _atomicLockEnded;
    static inline Event _exitAtomicLockEvent;
};
