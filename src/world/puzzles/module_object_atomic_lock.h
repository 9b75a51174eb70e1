#pragma once
// An atomic lock on one face of a door; its twin (`_oppositeAtomicLock`, same number) sits on the
// other face. The atomic pick starts it: it opens the grid popup of its number. A win unlocks the
// number: both faces show it, and the face whose popup it was runs the success and opens the
// door, once. A failure sounds the alarm and refuses the pick for `_failWaitTime`. A lock is
// active from its pick to the end of its own popup, however that ends.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/image.h"
#include "world/doors/interactable_door.h"
#include "world/doors/looping_alarm.h"
#include "world/module_objects/module_object.h"

class ModuleObject_AtomicLock : public ModuleObject {
    ENGINE_TYPE(ModuleObject_AtomicLock, ModuleObject)
  public:
    using TriggerList = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;

    engine::Ref<Interactable_Door> _door;
    int _doorNum = 0;
    engine::Ref<engine::GameObject> _unlockedPanel;
    engine::Ref<engine::GameObject> _failedPanel;
    engine::Ref<engine::GameObject> _normalPanel;
    engine::Ref<engine::ui::Image> _sirenImg;
    engine::Ref<engine::ui::Image> _lockedImg;
    engine::Ref<engine::ui::Image> _unlockedImg;
    float _failWaitTime = 5.0f;
    engine::Ref<ModuleObject_AtomicLock> _oppositeAtomicLock;
    engine::Ref<engine::ParticleBurst> _endLockParticles;
    // Indexed by lock number: the trigger that opens that number's popup.
    TriggerList _atomicLockPopupEvents;
    TriggerList _atomicLockSuccessEvents;
    engine::Ref<engine::Transform> _targetTransform;
    std::string _lockPickedSFXString;
    engine::Ref<LoopingAlarm> _loopingAlarm;

    bool unlocked() const { return _unlocked; }
    bool interactable() const { return _interactable; }
    bool active() const { return _active; }
    engine::Transform* targetTransform() const { return _targetTransform.get(); }

    // Called by the atomic pick with the player in place.
    void StartLockPick();
    void Init();
    void Unlocked(int i);
    void Fail(int i);
    void Caught();
    // The popup of this lock has ended.
    void SetActiveFalse();

    void Awake() override;
    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool LeadsPair() const;
    void ShowPanels(engine::GameObject* shown, bool siren, bool unlockedImage);
    void ExitNextFrame();
    engine::Routine FailRoutine();
    std::string Who() const;

    bool _unlocked = false;
    bool _interactable = false;
    bool _active = false;
    bool _reportedNoOpposite = false;
    engine::Coroutine _failRoutine;
};
