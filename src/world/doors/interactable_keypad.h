#pragma once
// The wall keypad beside a code door. A tap opens the keypad popup of its door number and group
// (through the game-event trigger table); the popup reports the entry to DoorCodes, and every
// keypad of that door group shows the outcome. Of the two keypads of a door (each other's
// opposite) one acts on the door and the alarm: the one whose popup is open, or, when neither
// is, the first created. So a right code opens the door once and a wrong one sounds one alarm.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/text.h"
#include "world/doors/door_code.h"
#include "world/doors/interactable_door.h"
#include "world/doors/looping_alarm.h"
#include "world/interactables/interactable.h"

class Interactable_Keypad : public Interactable {
    ENGINE_TYPE(Interactable_Keypad, Interactable)
  public:
    using TriggerList = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;

    engine::Ref<Interactable_Door> _door;
    int _doorNumber = 0;
    int _groupIndex = 0;
    engine::Ref<engine::ui::Text> _letterText;
    engine::Ref<engine::ui::Text> _pinCodeText;
    engine::Ref<Interactable_Keypad> _oppositeKeypad;
    engine::Ref<engine::GameObject> _failScreen;
    engine::Ref<engine::GameObject> _successScreen;
    engine::Ref<engine::GameObject> _neutralScreen;
    float _failWaitTime = 4.0f;
    // Per door number, the trigger (by group) that opens that keypad popup.
    std::array<TriggerList, 5> _doorKeypadPopups;
    TriggerList _triggersOnUnlockDoor;
    engine::Ref<engine::ParticleBurst> _alarmFx;
    engine::Ref<LoopingAlarm> _loopingAlarm;

    int doorNumber() const { return _doorNumber; }
    bool active() const { return _active; }
    bool interactable() const { return _interactable; }
    void SetDoorNumber(int newDoorNumber) { _doorNumber = newDoorNumber; }

    void Interact(Actor* actor) override;

    // Listeners of the registry's events.
    void InitializeDoor();
    void OpenDoor(std::shared_ptr<const DoorCode> code, int groupIndex);
    void KeypadFail(int index, int groupIndex);
    void SetActiveFalse(int index, int groupIndex);

    void Awake() override;
    // Checks the scene data: the fail wait and the opposite keypad.
    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool LeadsPair() const;
    void ShowScreen(engine::GameObject* screen);
    void Exit();
    engine::Routine ExitNextFrame();
    engine::Routine FailRoutine();
    std::string Who() const;

    bool _interactable = false;
    bool _active = false;
    engine::Coroutine _failRoutine;
};
