/*
 * Turns a press on an atomic lock into a timed approach and then the lock's own puzzle. UseModule
 * filters the press, DetectLock checks the target, and PickLockRoutine moves the player, turns the
 * view, waits and calls StartLockPick. Two pieces of state overlap: pickLockRoutine_ covers
 * everything up to the puzzle, while hacking_ runs from the end of the turn until EndHacking. The
 * outcome comes back through the static DoorCodes events, and Caught can break in at either stage.
 */
#include "actors/multitool/modules/actor_multi_tool_module_atomic_pick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "actors/input/input_system_character.h"
#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_align.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"
#include "world/puzzles/module_object_atomic_lock.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_AtomicPick);

void Actor_MultiToolModule_AtomicPick::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("lockpickWaitTime", lockpickWaitTime);
    a("alignTime", alignTime);
    a("wireSparkFxPrefab", wireSparkFxPrefab);
    a("enableFxWaitTime", enableFxWaitTime);
}

void Actor_MultiToolModule_AtomicPick::AssignActorReferences(Actor* newActor) {
    Actor_MultiToolModule::AssignActorReferences(newActor);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    // The left spark doubles as the "already made" mark, so a repeated call makes no second pair.
    // With fewer than two spark points nothing is made, and SetModuleState then skips EnableFX.
    if (!wireSparkFx_Left_ && tool && tool->lockpickSparks.size() >= 2) {
        for (size_t i = 0; i < 2; ++i) {
            auto* made = InstantiateFx(wireSparkFxPrefab, tool->lockpickSparks[i].get(), "wireSparkFxPrefab");
            if (!made) break;
            made->SetActive(false);
            (i == 0 ? wireSparkFx_Left_ : wireSparkFx_Right_) = made;
        }
    }
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_MultiToolModule_AtomicPick::Caught);
}

void Actor_MultiToolModule_AtomicPick::SetModuleState(bool state) {
    Actor_MultiToolModule::SetModuleState(state);
    if (wireSparkFx_Left_) EnableFX(state);
    SetSoundLoopActive(state);
}

void Actor_MultiToolModule_AtomicPick::EnableFX(bool state) {
    // Switching on is delayed, and pickLooping_ turns true together with the sparks, not at the
    // call; switching off takes effect at once.
    if (state) {
        StartWaitAndCall(enableFxWaitTime, [this] {
            for (auto* fx : {wireSparkFx_Left_.get(), wireSparkFx_Right_.get()})
                if (fx) fx->SetActive(true);
            pickLooping_ = true;
        });
        return;
    }
    for (auto* fx : {wireSparkFx_Left_.get(), wireSparkFx_Right_.get()})
        if (fx) fx->SetActive(false);
    pickLooping_ = false;
}

void Actor_MultiToolModule_AtomicPick::UseModule() {
    auto* tool = multiTool();
    auto* input = input_.get();
    if (!tool || !tool->actionAvailable() || hacking_ || Hiding() || !input ||
        !input->inputSystem_Character())
        return;
    if (input->inputSystem_Character()->useModule.onDown())
        if (auto* r = fPSRaycaster_.get()) DetectLock(r->GetTarget());
}

void Actor_MultiToolModule_AtomicPick::DetectLock(ModuleObject* target) {
    auto* lock = dynamic_cast<ModuleObject_AtomicLock*>(target);
    // The cast gives null for an empty target or another kind of object, so both end here without
    // spending the cooldown.
    if (!lock || lock->destroyRequested() || lock->unlocked() || !lock->interactable()) return;
    engine::Log::Info("{}", lock->gameObject()->name());
    if (auto* tool = multiTool()) tool->StartActionCooldown();
    StartLockPickingRoutine(lock);
}

void Actor_MultiToolModule_AtomicPick::StartLockPickingRoutine(ModuleObject_AtomicLock* lock) {
    // hacking_ is still false during the approach, so UseModule does not hold back a second press
    // then; this check keeps it from starting a second routine.
    if (pickLockRoutine_.running()) return;
    pickLockRoutine_ = StartCoroutine(PickLockRoutine(lock));
}

engine::Routine Actor_MultiToolModule_AtomicPick::PickLockRoutine(engine::Ref<ModuleObject_AtomicLock> lock) {
    SetSoundLoopActive(false);
    auto* movement = playerMovement_.get();
    const auto* yaw = movement ? movement->yawRotator() : nullptr;
    const glm::vec3 start = yaw ? yaw->position() : transform()->position();
    const auto* stand = lock ? lock->targetTransform() : nullptr;
    // Without a stand the target equals the start, so the approach moves nobody and the turn and
    // the puzzle still follow.
    const glm::vec3 target = stand ? stand->position() : start;
    if (lock && !stand)
        engine::Log::Error("{}: the lock has no _targetTransform; picked in place", typeName());
    const float d = glm::distance(start, target);
    // Seconds for the whole approach: at the default 0.5 s per metre, 2 m gives 1 s, so a 0.02 s
    // frame advances the timer by 0.02. A step of zero finishes in one frame instead of dividing
    // by zero.
    const float step = std::max(alignTime, 0.0f) * std::max(d, 0.01f);
    for (float timer = 0.0f; timer < 1.0f;) {
        timer = step > 0.0f ? timer + engine::Time::deltaTime() / step : 1.0f;
        // The movement is fetched anew each frame, as it may be gone after a wait. The cap at 1
        // keeps a long last frame from overshooting the stand.
        if (auto* m = playerMovement_.get())
            m->OverridePosition(start + (target - start) * std::min(timer, 1.0f));
        co_await engine::WaitNextFrame{};
    }
    if (auto* scare = scare_.get(); scare && lock)
        scare->ScarePlayer(lock->transform(), alignTime, kLookHoldTime);
    if (alignTime > 0.0f) co_await engine::WaitForSeconds{alignTime};
    hacking_ = true;
    lockPickEvent.Invoke(true);
    // The listeners are in place before the puzzle opens, so an early outcome is not missed.
    DoorCodes::atomicLockFailed().AddListener(this, &Actor_MultiToolModule_AtomicPick::CloseLockPick);
    DoorCodes::atomicLockUnlocked().AddListener(this, &Actor_MultiToolModule_AtomicPick::CloseLockPick);
    DoorCodes::atomicLockEnded().AddListener(this, &Actor_MultiToolModule_AtomicPick::EndHackingReceived);
    // The wait is split so that the start sound falls in its middle: with the default 1 s, the
    // sound plays at 0.5 s and the puzzle opens at 1 s.
    co_await engine::WaitForSeconds{lockpickWaitTime * 0.5f};
    PlayOneShot(startSFXString);
    co_await engine::WaitForSeconds{lockpickWaitTime * 0.5f};
    // The handle is cleared first, so picking() is already false when the puzzle starts, while
    // hacking() stays true until an outcome.
    pickLockRoutine_ = engine::Coroutine();
    if (auto* l = lock.get()) l->StartLockPick();
}

void Actor_MultiToolModule_AtomicPick::CloseLockPick(int) {
    EndHacking(false);
}

void Actor_MultiToolModule_AtomicPick::EndHacking(bool eaten) {
    // A lock's outcome and its popup's end both end the hacking: only the first counts.
    if (!hacking_) return;
    hacking_ = false;
    lockPickEvent.Invoke(false);
    // The loop that the routine silenced returns only if the module is still selected, and not
    // after a catch, which passes eaten as true.
    if (!eaten && active) SetSoundLoopActive(true);
}

void Actor_MultiToolModule_AtomicPick::Caught() {
    // A catch during the approach finds hacking_ false, so EndHacking raises no event. Clearing
    // the handle lets a later press start a new routine.
    if (pickLockRoutine_) StopCoroutine(pickLockRoutine_);
    pickLockRoutine_ = engine::Coroutine();
    EndHacking(true);
}

void Actor_MultiToolModule_AtomicPick::OnDestroy() {
    Actor_MultiToolModule::OnDestroy();
    for (auto* fx : {wireSparkFx_Left_.get(), wireSparkFx_Right_.get()})
        if (fx) engine::Object::Destroy(fx);
}
