/*
 * Runs one face of a door's atomic lock and reacts to the lock events that DoorCodes sends out by
 * number. StartLockPick marks the face active and fires the popup trigger; the outcome comes back
 * through Unlocked or Fail, which run on both faces when they share a number. LeadsPair then picks
 * one face for what must happen once per door, such as opening it, while each face updates its own
 * panels. Init subscribes these handlers, so no outcome is heard before it has run.
 */
#include "world/puzzles/module_object_atomic_lock.h"

#include <fmt/format.h>

#include "actors/framework/actor_player.h"
#include "ai/monster/actor_caught.h"
#include "common/game_events/game_event_manager.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "systems/audio/fmod_event_manager.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(ModuleObject_AtomicLock);

void ModuleObject_AtomicLock::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_door", _door);
    a("_doorNum", _doorNum);
    a("_unlockedPanel", _unlockedPanel);
    a("_failedPanel", _failedPanel);
    a("_normalPanel", _normalPanel);
    a("_sirenImg", _sirenImg);
    a("_lockedImg", _lockedImg);
    a("_unlockedImg", _unlockedImg);
    a("_failWaitTime", _failWaitTime);
    a("_oppositeAtomicLock", _oppositeAtomicLock);
    a("_endLockParticles", _endLockParticles);
    a("_atomicLockPopupEvents", _atomicLockPopupEvents);
    a("_atomicLockSuccessEvents", _atomicLockSuccessEvents);
    a("_targetTransform", _targetTransform);
    a("_lockPickedSFXString", _lockPickedSFXString);
    a("_loopingAlarm", _loopingAlarm);
}

std::string ModuleObject_AtomicLock::Who() const {
    return fmt::format("ModuleObject_AtomicLock \"{}\"", gameObject()->name());
}

void ModuleObject_AtomicLock::Awake() {
    DoorCodes::doorCodesGeneratedEvent().AddListener(this, &ModuleObject_AtomicLock::Init);
    // If the codes already exist, their event has passed, so Init runs directly; otherwise the
    // listener above runs it later.
    if (DoorCodes::generated()) Init();
}

void ModuleObject_AtomicLock::Start() {
    if (_failWaitTime <= 0.0f) {
        engine::Log::Error("{}: _failWaitTime is {} s; a failure ends at once", Who(), _failWaitTime);
        _failWaitTime = 0.0f;
    }
    // Only the number: the level makes the codes after its locks have started.
    if (_doorNum < 0 || _doorNum >= DoorCodes::_maxAtomicLocks)
        engine::Log::Error("{}: atomic lock number {} is outside 0-9; the lock stays locked", Who(),
                           _doorNum);
}

void ModuleObject_AtomicLock::Init() {
    DoorCodes::atomicLockUnlocked().AddListener(this, &ModuleObject_AtomicLock::Unlocked);
    DoorCodes::atomicLockFailed().AddListener(this, &ModuleObject_AtomicLock::Fail);
    DoorCodes::atomicLockEnded().AddListener(this, &ModuleObject_AtomicLock::SetActiveFalse);
    _unlocked = false;
    _active = false;
    ShowPanels(_normalPanel.get(), false, false);
    _interactable = true;
}

// A panel is shown only if it equals `shown`, so null hides all three. The flags pick the image:
// false/false gives the locked one, true/false the siren, false/true the unlocked one.
void ModuleObject_AtomicLock::ShowPanels(engine::GameObject* shown, bool siren, bool unlockedImage) {
    for (auto* panel : {_normalPanel.get(), _failedPanel.get(), _unlockedPanel.get()})
        if (panel) panel->SetActive(panel == shown);
    if (auto* img = _sirenImg.get()) img->gameObject()->SetActive(siren);
    if (auto* img = _lockedImg.get()) img->gameObject()->SetActive(!siren && !unlockedImage);
    if (auto* img = _unlockedImg.get()) img->gameObject()->SetActive(unlockedImage);
}

// The two faces must reach opposite answers from the same state. With A active and B not, A
// returns true and B false; with equal flags and ids 12 and 15, the face with 12 leads. This
// relies on each face naming the other as its opposite.
bool ModuleObject_AtomicLock::LeadsPair() const {
    // The face in use; with neither in use (a debug unlock), the first created.
    const ModuleObject_AtomicLock* opposite = _oppositeAtomicLock.get();
    if (!opposite || opposite == this) return true;
    if (_active != opposite->_active) return _active;
    return instanceId() < opposite->instanceId();
}

void ModuleObject_AtomicLock::StartLockPick() {
    if (!DoorCodes::ValidAtomicLock(_doorNum, Who()) || DoorCodes::AtomicLockUnlocked(_doorNum, Who()))
        return;
    if (!_oppositeAtomicLock) {
        // Without its twin the door could open from both faces or neither: the lock stays shut.
        if (!_reportedNoOpposite)
            engine::Log::Error("{}: _oppositeAtomicLock is not set; the lock stays locked", Who());
        _reportedNoOpposite = true;
        return;
    }
    // The lock number is the index of its trigger, so lock 3 needs a list of at least four
    // entries.
    if (_doorNum >= static_cast<int>(_atomicLockPopupEvents.size())) {
        engine::Log::Error("{}: no popup trigger for lock {}; the lock stays locked", Who(), _doorNum);
        return;
    }
    // Set before the trigger fires, so LeadsPair already picks this face however soon the outcome
    // arrives.
    _active = true;
    if (Actor* player = Actor_Player::player.get())
        if (auto* caught = player->GetBehaviour<Actor_Caught>())
            caught->playerCaughtStartEvent.AddListener(this, &ModuleObject_AtomicLock::Caught);
    auto trigger = _atomicLockPopupEvents[static_cast<size_t>(_doorNum)];
    trigger.Trigger(true);
}

void ModuleObject_AtomicLock::Unlocked(int i) {
    if (i != _doorNum || _unlocked) return;
    // The face whose popup it was opens the door; its twin only shows the unlock.
    if (LeadsPair()) {
        engine::Log::Info("{}: lock {} unlocked; the door opens", Who(), _doorNum);
        Orvak::Common::GameEvents::GameEventManager::Execute(_atomicLockSuccessEvents);
        if (auto* door = _door.get()) {
            door->Unlock();
            if (!door->open) door->TryToOpen();
        }
        if (auto* fx = _endLockParticles.get()) fx->Play();
    }
    ShowPanels(_unlockedPanel.get(), false, true);
    if (!_lockPickedSFXString.empty()) FMODEventManager::PlayOneShot(_lockPickedSFXString, gameObject());
    _unlocked = true;
    // A failure still waiting is ended here; left running, it would put the normal panel back over
    // the unlocked one.
    if (_failRoutine) StopCoroutine(_failRoutine);
    _failRoutine = engine::Coroutine();
    ExitNextFrame();
}

void ModuleObject_AtomicLock::Fail(int i) {
    // A further failure during the wait is ignored, so neither the alarm nor the wait starts over.
    if (i != _doorNum || _unlocked || _failRoutine.running()) return;
    _failRoutine = StartCoroutine(FailRoutine());
}

engine::Routine ModuleObject_AtomicLock::FailRoutine() {
    ShowPanels(_failedPanel.get(), true, false);
    // One alarm per door.
    if (auto* alarm = _loopingAlarm.get(); alarm && LeadsPair()) alarm->Play(_failWaitTime);
    _interactable = false;
    if (_failWaitTime > 0.0f) co_await engine::WaitForSeconds{_failWaitTime};
    ShowPanels(_normalPanel.get(), false, false);
    _interactable = true;
    _failRoutine = engine::Coroutine();
    ExitNextFrame();
}

void ModuleObject_AtomicLock::Caught() {
    // Only the lock whose popup is open is reset by a catch.
    if (!_active) return;
    // The stopped routine never reaches its closing lines, so the panel, `_interactable` and the
    // exit event are handled here instead.
    if (_failRoutine) StopCoroutine(_failRoutine);
    _failRoutine = engine::Coroutine();
    ShowPanels(_unlocked ? _unlockedPanel.get() : _normalPanel.get(), false, _unlocked);
    _interactable = true;
    ExitNextFrame();
}

void ModuleObject_AtomicLock::SetActiveFalse() {
    _active = false;
}

// The exit event fires one frame later from the shared runner, so stopping `_failRoutine` does not
// cancel it. The lambda must stay free of captures: its closure is destroyed before the coroutine
// resumes, and a captured value would then dangle.
void ModuleObject_AtomicLock::ExitNextFrame() {
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine([]() -> engine::Routine {
        co_await engine::WaitNextFrame{};
        DoorCodes::exitAtomicLockEvent().Invoke();
    }());
}
