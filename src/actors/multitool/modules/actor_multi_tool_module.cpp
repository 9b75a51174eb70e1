/*
 * Gives multitool modules their shared frame step, loop sound and delayed call. The multitool
 * switches a module on and off through SetModuleState, and UpdateBehaviour calls UseModule only
 * while it is on. Being caught stops the loop, and waking schedules its return through
 * StartWaitAndCall. The wait handle is shared by all delayed calls, so wakeSoundPending_ records
 * whether the pending one is the wake-up sound.
 */
#include "actors/multitool/modules/actor_multi_tool_module.h"

#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_align.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_holding.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "systems/audio/fmod_event_manager.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule);

void Actor_MultiToolModule::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("moduleData", moduleData);
    a("startSFXString", startSFXString);
    a("endSFXString", endSFXString);
    a("loopSFXString", loopSFXString);
}

Actor_MultiTool* Actor_MultiToolModule::multiTool() const {
    return multiTool_.get();
}

void Actor_MultiToolModule::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    multiTool_ = GetBehaviour<Actor_MultiTool>();
    hide_ = GetBehaviour<Actor_Hide>();
    fPSRaycaster_ = GetBehaviour<Actor_FPSRaycaster>();
    input_ = GetBehaviour<Actor_Input>();
    playerMovement_ = GetBehaviour<Actor_PlayerMovement>();
    scare_ = GetBehaviour<Actor_Align>();
    if (auto* caught = GetBehaviour<Actor_Caught>()) {
        caught->playerCaughtStartEvent.AddListener(this, &Actor_MultiToolModule::CaughtStopLoop);
        caught->playerWakeEvent.AddListener(this, &Actor_MultiToolModule::EnableSoundAfterWake);
    }
}

void Actor_MultiToolModule::CaughtStopLoop() {
    SetSoundLoopActive(false);
}

bool Actor_MultiToolModule::Hiding() const {
    auto* hide = hide_.get();
    return hide && hide->hidingState() != Actor_Hide::HidingState::None;
}

// Looked up on each call rather than kept; an actor without Actor_Holding counts as having free
// hands.
bool Actor_MultiToolModule::HandsFull() const {
    auto* holding = GetBehaviour<Actor_Holding>();
    return holding && holding->IsHolding();
}

// Cancels only a pending wake-up sound; another delayed call runs on after deselection. A loop
// already playing is not stopped here.
void Actor_MultiToolModule::SetModuleState(bool state) {
    active = state;
    if (!state && wakeSoundPending_) StopWaitAndCall();
}

void Actor_MultiToolModule::UseModule() {
    if (auto* tool = multiTool(); tool && !tool->actionAvailable())
        engine::Log::Info("Trying TO Use module but action not available");
}

// The loop does not follow the player by itself, so its position is set again every frame while
// the module is selected.
void Actor_MultiToolModule::UpdateBehaviour() {
    if (!active) return;
    UseModule();
    if (!loopSFXString.empty() && soundInstance.isValid())
        soundInstance.Set3DPosition(transform()->position());
}

// A valid instance means a loop is playing. It is reset after the stop, since otherwise the next
// start would take the old one for a running loop and return.
void Actor_MultiToolModule::SetSoundLoopActive(bool loopActive) {
    if (loopSFXString.empty()) return;
    if (loopActive) {
        if (soundInstance.isValid()) return;
        soundInstance = FMODEventManager::StartLoop(loopSFXString);
        if (soundInstance.isValid()) soundInstance.Set3DPosition(transform()->position());
    } else if (soundInstance.isValid()) {
        FMODEventManager::StopLoop(soundInstance);
        soundInstance = {};
    }
}

void Actor_MultiToolModule::StartWaitAndCall(float waitTime, std::function<void()> callback) {
    if (waitAndCallRoutine.running()) return;
    waitAndCallRoutine = StartCoroutine(WaitAndCall(waitTime, std::move(callback)));
}

// The flag is cleared with the handle, so a later deselection does not cancel a wait it has
// nothing to do with.
void Actor_MultiToolModule::StopWaitAndCall() {
    if (waitAndCallRoutine) StopCoroutine(waitAndCallRoutine);
    waitAndCallRoutine = engine::Coroutine();
    wakeSoundPending_ = false;
}

engine::Routine Actor_MultiToolModule::WaitAndCall(float waitTime, std::function<void()> callback) {
    co_await engine::WaitForSeconds{waitTime};
    // Handle and flag are cleared before the callback runs, so the callback can itself start a new
    // wait; StartWaitAndCall would refuse it while the old one counted as running.
    waitAndCallRoutine = engine::Coroutine();
    wakeSoundPending_ = false;
    if (callback) callback();
}

void Actor_MultiToolModule::EnableSoundAfterWake() {
    if (!active) return;
    // Tested again when it fires: a module deselected meanwhile stays quiet.
    if (waitAndCallRoutine.running()) return;
    // Set only after the test for a running wait, so the flag never marks someone else's call.
    // Waking at 10 s brings the loop back at 13.967 s.
    wakeSoundPending_ = true;
    StartWaitAndCall(kSoundAfterWakeDelay, [this] {
        if (active) SetSoundLoopActive(true);
    });
}

void Actor_MultiToolModule::PlayOneShot(const std::string& path) const {
    FMODEventManager::PlayOneShot(path, gameObject());
}

// A missing prefab or mount gives null without a log line; only a failed instantiation is logged.
// The caller must expect null either way.
engine::GameObject* Actor_MultiToolModule::InstantiateFx(const engine::Ref<engine::Template>& prefab,
                                                         engine::Transform* mount, const char* field) const {
    if (!prefab || !mount) return nullptr;
    auto made = engine::Engine::Current().scenes().Instantiate(prefab->path(), mount);
    if (!made) {
        engine::Log::Error("{}: {}: {}", typeName(), field, made.error());
        return nullptr;
    }
    return *made;
}

// Dropping a module destroys its object, so a loop still playing is ended here.
void Actor_MultiToolModule::OnDestroy() {
    SetSoundLoopActive(false);
}
