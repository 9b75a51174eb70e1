/*
 * Turns events from the player's other behaviours into trigger and bool parameters on the
 * multitool rig's animator, and swaps clips in a private override table when the module changes.
 * AssignActorReferences fetches the behaviours and subscribes to them; InitializeBehaviour hangs
 * the table on the rig and needs the multitool reference already assigned. The simple handlers end
 * in SetTrigger or SetBool, which do nothing without a rig. A module change runs as a coroutine,
 * because the idle clip has to follow the other two a moment later.
 */
#include "actors/player/actor_player_animation.h"

#include "ai/monster/actor_caught.h"

#include "actors/framework/actor.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/modules/actor_multi_tool_module_atomic_pick.h"
#include "actors/multitool/modules/actor_multi_tool_module_electro_cutter.h"
#include "actors/multitool/modules/actor_multi_tool_module_ex_hammer.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_light.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac_normal.h"
#include "actors/multitool/modules/actor_multi_tool_module_ultra_vac.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_player_movement.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Actor_PlayerAnimation);

void Actor_PlayerAnimation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("aoc", aoc);
    a("defaultIdle", defaultIdle);
    a("defaultRaise", defaultRaise);
    a("defaultLower", defaultLower);
}

// Looked up anew on every call through the multitool's object reference; nothing is cached here.
// Null when the multitool, its object reference or the animator on it is missing, so callers have
// to check.
engine::Animator* Actor_PlayerAnimation::animator() const {
    auto* tool = multiTool_ ? multiTool_->multiToolObjectReference() : nullptr;
    return tool ? tool->animator.get() : nullptr;
}

// Has to run after AssignActorReferences: animator() goes through multiTool_, which is set there,
// and while that is null this method ends at the missing-rig error.
void Actor_PlayerAnimation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (!aoc) {
        engine::Log::Error("Actor_PlayerAnimation: aoc: no override table; the tool is not animated");
        return;
    }
    // The copy belongs to this player, so the overrides set here and in SetSlot leave the authored
    // table untouched. aocClone_ owns it and the rig is handed the bare pointer, so the clone has
    // to live as long as the rig uses it.
    aocClone_ = engine::AnimatorOverrideController::CreateCopy(*aoc);
    aocClone_->setName(aoc->name() + " (player)");
    auto* rig = animator();
    if (!rig) {
        engine::Log::Error(
            "Actor_PlayerAnimation: the multitool has no rig animator; the tool is not animated");
        return;
    }
    rig->setRuntimeAnimatorController(aocClone_.get());
    // The defaults fill the slots until the first module change replaces them.
    aocClone_->SetOverride(kIdleSlot, defaultIdle.get());
    aocClone_->SetOverride(kRaiseSlot, defaultRaise.get());
    aocClone_->SetOverride(kLowerSlot, defaultLower.get());
}

// Each behaviour is optional: if one is missing, its events go unheard and the rest still works.
void Actor_PlayerAnimation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    playerMovement_ = GetBehaviour<Actor_PlayerMovement>();
    multiTool_ = GetBehaviour<Actor_MultiTool>();
    exHammer_ = GetBehaviour<Actor_MultiToolModule_ExHammer>();
    atomicPick_ = GetBehaviour<Actor_MultiToolModule_AtomicPick>();
    electroCutter_ = GetBehaviour<Actor_MultiToolModule_ElectroCutter>();
    slimeLight_ = GetBehaviour<Actor_MultiToolModule_SlimeLight>();
    slimeVacNormal_ = GetBehaviour<Actor_MultiToolModule_SlimeVacNormal>();
    ultraVac_ = GetBehaviour<Actor_MultiToolModule_UltraVac>();
    if (auto* m = multiTool_.get())
        m->moduleChangedEvent.AddListener(this, &Actor_PlayerAnimation::ModuleChangedReceived);
    if (auto* m = exHammer_.get())
        m->fireExhammerEvent.AddListener(this, &Actor_PlayerAnimation::FireExHammer);
    if (auto* m = slimeLight_.get())
        m->slimeLightActivatedEvent.AddListener(this, &Actor_PlayerAnimation::SlimeLightToggle);
    // Both vacuum modules report to the same handler and share the Sucking parameter, so the last
    // event received decides its value.
    if (auto* m = slimeVacNormal_.get())
        m->vacuumingEvent.AddListener(this, &Actor_PlayerAnimation::SlimeVacVacuuming);
    if (auto* m = ultraVac_.get())
        m->vacuumingEvent.AddListener(this, &Actor_PlayerAnimation::SlimeVacVacuuming);
    hide_ = GetBehaviour<Actor_Hide>();
    if (auto* h = hide_.get()) {
        h->startHideEvent.AddListener(this, &Actor_PlayerAnimation::StartHide);
        h->exitHideEvent.AddListener(this, &Actor_PlayerAnimation::ExitHide);
    }
    // The caught and cinematic behaviours are needed only for subscribing, so no reference to them
    // is kept.
    if (auto* caught = GetBehaviour<Actor_Caught>()) {
        caught->playerCaughtStartEvent.AddListener(this, &Actor_PlayerAnimation::PlayerCaught);
        caught->playerWakeEvent.AddListener(this, &Actor_PlayerAnimation::PlayerWake);
    }
    if (auto* cinematic = GetBehaviour<Actor_Cinematic>())
        cinematic->skipCinematicEvent.AddListener(this, &Actor_PlayerAnimation::CancelCinematic);
    if (auto* m = atomicPick_.get()) m->lockPickEvent.AddListener(this, &Actor_PlayerAnimation::PickingLock);
    if (auto* m = electroCutter_.get())
        m->useElectroCutterEvent.AddListener(this, &Actor_PlayerAnimation::UseElectroCutter);
}

// Without a rig the trigger is dropped, not queued for later.
void Actor_PlayerAnimation::SetTrigger(const char* name) {
    if (auto* a = animator()) a->SetTrigger(name);
}

void Actor_PlayerAnimation::SetBool(const char* name, bool value) {
    if (auto* a = animator()) a->SetBool(name, value);
}

void Actor_PlayerAnimation::PlayCinematic(const std::string& cinematicTrigger) {
    if (auto* a = animator()) a->SetTrigger(cinematicTrigger);
}

// One trigger per direction instead of a bool: every call sets a trigger, even if the state is the
// same as in the last call.
void Actor_PlayerAnimation::ToggleLabLock(bool state) {
    SetTrigger(state ? "LabLockConnected" : "LabLockDisconnected");
}

// Clears the same bool that PickingLock sets, for callers that end the pick without going through
// the lock pick event.
void Actor_PlayerAnimation::EndLockPick() {
    SetBool("PickingLock", false);
}

void Actor_PlayerAnimation::PlayerCaught() {
    SetTrigger("Caught");
}

// The movement behaviour repeats its override for 2.3 seconds, so walking and looking ignore the
// input while the wake-up plays.
void Actor_PlayerAnimation::PlayerWake() {
    if (auto* m = playerMovement_.get()) m->StartPauseMovement(kWakePause);
    SetTrigger("WakeUp");
}

void Actor_PlayerAnimation::CancelCinematic() {
    SetTrigger("CancelCinematic");
}

void Actor_PlayerAnimation::StartHide() {
    SetBool("Hiding", true);
}

void Actor_PlayerAnimation::ExitHide() {
    SetBool("Hiding", false);
}

void Actor_PlayerAnimation::UseElectroCutter() {
    SetTrigger("ElectroCutterCut");
}

void Actor_PlayerAnimation::PickingLock(bool state) {
    engine::Log::Info("PickingLock: {}", state ? "True" : "False");
    SetBool("PickingLock", state);
}

// The state is ignored: switching on and switching off set the same trigger.
void Actor_PlayerAnimation::SlimeLightToggle(bool /*state*/) {
    SetTrigger("SlimeLightToggle");
}

void Actor_PlayerAnimation::FireExHammer() {
    SetTrigger("FireExHammer");
}

void Actor_PlayerAnimation::SlimeVacVacuuming(bool state) {
    SetBool("Sucking", state);
}

void Actor_PlayerAnimation::ModuleChangedReceived(MultiToolModuleData* oldData,
                                                  MultiToolModuleData* newData) {
    // A pending change is stopped first, or its delayed idle step could overwrite the newer
    // module's idle clip. With two changes inside 0.05 seconds, the middle module's idle clip is
    // never set; its raise clip still is, as it is the old module of the second change.
    if (moduleChangeRoutine_) StopCoroutine(moduleChangeRoutine_);
    moduleChangeRoutine_ = StartCoroutine(ModuleChange(oldData, newData));
}

// Null data means there is no module on that side and takes the fallback silently. A module
// without the clip takes the fallback too, but logs its path and the empty field. If aoc was empty
// there is no clone and nothing is set.
void Actor_PlayerAnimation::SetSlot(const char* slot, engine::AnimationClip* clip,
                                    engine::AnimationClip* fallback, const MultiToolModuleData* data,
                                    const char* field) {
    if (!aocClone_) return;
    if (data && !clip)
        engine::Log::Warning("Actor_PlayerAnimation: {}: {}: no clip; the default is played", data->path(),
                             field);
    aocClone_->SetOverride(slot, clip ? clip : fallback);
}

// Takes references by value because newData is read again after the wait, when the event that
// passed the pointers is long over.
engine::Routine Actor_PlayerAnimation::ModuleChange(engine::Ref<MultiToolModuleData> oldData,
                                                    engine::Ref<MultiToolModuleData> newData) {
    // The authored raise clips take the old tool down and the lower clips bring the new one
    // up: the raise slot gets the old module's clip, the lower slot the new one's.
    SetSlot(kRaiseSlot, oldData ? oldData->raiseAnimation.get() : nullptr, defaultRaise.get(), oldData.get(),
            "raiseAnimation");
    SetSlot(kLowerSlot, newData ? newData->lowerAnimation.get() : nullptr, defaultLower.get(), newData.get(),
            "lowerAnimation");
    // Set only after both slots are filled, so the gesture starts with this change's clips.
    SetTrigger("ChangeTool");
    co_await engine::WaitForSeconds{kChangeToolDelay};
    // Swapped only after the wait of 0.05 seconds, so the previous idle clip stays in its slot
    // while the gesture begins.
    SetSlot(kIdleSlot, newData ? newData->idleAnimation.get() : nullptr, defaultIdle.get(), newData.get(),
            "idleAnimation");
    // Drops the finished routine's handle, so the next change does not try to stop it.
    moduleChangeRoutine_ = engine::Coroutine();
}

void Actor_PlayerAnimation::LateUpdateBehaviour() {
    // Eases towards -1.5 while holding and back to 0 otherwise; heightVelocity_ carries
    // SmoothDamp's speed from frame to frame and must not be reset in between.
    currentHeight_ = engine::Mathf::SmoothDamp(currentHeight_, Holding() ? kHoldingHeight : 0.0f,
                                               heightVelocity_, kHeightSmoothTime, engine::Time::deltaTime());
    // The offset is added to the bone's current local position, on top of the pose, which is why
    // it happens in the late update. It relies on the pose being written anew each frame: an
    // offset of -1.5 would otherwise add up to -3 after two frames.
    auto* tool = multiTool_ ? multiTool_->multiToolObjectReference() : nullptr;
    if (auto* bone = tool ? tool->heightBone.get() : nullptr)
        bone->setLocalPosition(bone->localPosition() + glm::vec3(0.0f, currentHeight_, 0.0f));
}
