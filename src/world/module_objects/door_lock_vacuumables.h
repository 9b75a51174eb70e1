#pragma once
// A door sealed by slime: it unlocks (and, unless the door opens by its cinematic, swings open)
// once every slime it lists has been vacuumed.
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "world/doors/interactable_door.h"
#include "world/module_objects/module_object_vacuumable.h"

class DoorLock_Vacuumables;
class DoorLockEvent : public Orvak::Common::Utility::SecureEvent<DoorLock_Vacuumables*> {};

class DoorLock_Vacuumables : public engine::Behaviour {
    ENGINE_TYPE(DoorLock_Vacuumables, engine::Behaviour)
  public:
    engine::Ref<Interactable_Door> _door;
    std::vector<engine::Ref<ModuleObject_Vacuumable>> _vacuumables;
    std::vector<engine::Ref<engine::GameObject>> _slimeDoors;
    bool _cinematicDoor = false;

    int slimesCleared() const { return slimesCleared_; }
    // Distinct slimes listed: a slime listed twice is needed once.
    int slimesRequired() const { return static_cast<int>(required_.size()); }
    bool unlocked() const { return unlocked_; }

    static DoorLockEvent& doorUnlockedEvent() { return _doorUnlockedEvent; }
    static void Reset() { _doorUnlockedEvent.RemoveAllListeners(); }

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void SlimeCleared();

    std::vector<engine::Ref<ModuleObject_Vacuumable>> required_;
    int slimesCleared_ = 0;
    bool unlocked_ = false;
    static inline DoorLockEvent _doorUnlockedEvent;
};
