#pragma once
// The atomic pick: a press at an atomic lock walks the player to the lock's stand, turns the view
// to it and opens its puzzle. It is hacking from the turn until the lock reports an outcome or
// its popup ends; a catch on the way opens nothing.
#include <vector>

#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"

class ModuleObject;
class ModuleObject_AtomicLock;

class Actor_MultiToolModule_AtomicPick : public Actor_MultiToolModule {
    ENGINE_TYPE(Actor_MultiToolModule_AtomicPick, Actor_MultiToolModule)
  public:
    static constexpr float kLookHoldTime = 1.0f;

    float lockpickWaitTime = 1.0f;
    float alignTime = 0.5f;  // seconds per metre of the approach, and the turn time
    engine::Ref<engine::Template> wireSparkFxPrefab;
    float enableFxWaitTime = 0.3f;

    // True when picking begins at the lock, false when it ends.
    Orvak::Common::Utility::BoolEvent lockPickEvent;

    bool hacking() const { return hacking_; }
    bool picking() const { return pickLockRoutine_.running(); }
    bool pickLooping() const { return pickLooping_; }

    void SetModuleState(bool state) override;
    void UseModule() override;
    void DetectLock(ModuleObject* target);
    void StartLockPickingRoutine(ModuleObject_AtomicLock* lock);
    void CloseLockPick(int doorNumber);
    void EndHacking(bool eaten);
    void Caught();
    void EnableFX(bool state);

    void AssignActorReferences(Actor* newActor) override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine PickLockRoutine(engine::Ref<ModuleObject_AtomicLock> lock);
    void EndHackingReceived() { EndHacking(false); }

    engine::Ref<engine::GameObject> wireSparkFx_Left_;
    engine::Ref<engine::GameObject> wireSparkFx_Right_;
    engine::Coroutine pickLockRoutine_;
    bool hacking_ = false;
    bool pickLooping_ = false;
};
