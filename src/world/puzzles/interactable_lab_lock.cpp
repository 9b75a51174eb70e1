/*
 * Runs the lab lock as a series of coroutines that take hold of the player. Interact starts
 * PlugInMultitoolRoutine, which walks the player in, lights a lamp for each collected family
 * member and passes control to FailRoutine or SucceedRoutine. Success opens a dialog whose answers
 * lead to BeginFinalCinematic or CancelFinalCinematic. Throughout, _active bars a second use and
 * PauseInputRoutine keeps input off; a refusal, a cancel or the end of a catch releases both. Each
 * stage stores its coroutine handle, because a catch has to be able to stop the sequence at
 * whatever stage it is.
 */
#include "world/puzzles/interactable_lab_lock.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_align.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_animation.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/actor_store_family.h"
#include "ai/monster/actor_caught.h"
#include "common/animation/simpler_animation.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "systems/difficulty/difficulty.h"
#include "ui/hud/hud.h"
#include "ui/popups/game_popup_modal.h"

ENGINE_REGISTER_TYPE(Interactable_LabLock);

void Interactable_LabLock::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_ceilingDoorTimeWait", _ceilingDoorTimeWait);
    a("_abductionTimeWait", _abductionTimeWait);
    a("_particleFxWait", _particleFxWait);
    a("_abductionTubeScaleTime", _abductionTubeScaleTime);
    a("_abductionTubeCurve", _abductionTubeCurve);
    a("_houseDummyExterior", _houseDummyExterior);
    a("_abductionTube", _abductionTube);
    a("_abductionParticleSystem", _abductionParticleSystem);
    a("_ceilingDoors", _ceilingDoors);
    a("_targetPoint", _targetPoint);
    a("_lockTargetPoint", _lockTargetPoint);
    a("_bluePrintAnim", _bluePrintAnim);
    a("_lockedIcon", _lockedIcon);
    a("_unlockedIcon", _unlockedIcon);
    a("_keyIcon", _keyIcon);
    a("_xIcon", _xIcon);
    a("_slimesNeededImg_3", _slimesNeededImg_3);
    a("_slimesNeededImg_4", _slimesNeededImg_4);
    a("_slimesNeededImg_5", _slimesNeededImg_5);
    a("_slimesNeededImg_6", _slimesNeededImg_6);
    a("_slimesNeededImg_7", _slimesNeededImg_7);
    a("_unlockedPanel", _unlockedPanel);
    a("_failedPanel", _failedPanel);
    a("_normalPanel", _normalPanel);
    a("_offColor", _offColor);
    a("_successColor", _successColor);
    a("_failColor", _failColor);
    a("_successSFXString", _successSFXString);
    a("_failSFXString", _failSFXString);
    a("_multitoolSFXString", _multitoolSFXString);
    a("_atomicLockSFXString", _atomicLockSFXString);
    a("_lights", _lights);
    a("_doorLeft", _doorLeft);
    a("_doorRight", _doorRight);
    a("_doorCurve", _doorCurve);
    a("_title", _title);
    a("_description", _description);
    a("_waitTime", _waitTime);
}

std::string Interactable_LabLock::Who() const {
    return fmt::format("Interactable_LabLock \"{}\"", gameObject()->name());
}

namespace {

// References left unset are skipped, so callers can switch icons and panels without checking each
// one.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

float Dt() {
    return engine::Time::deltaTime();
}

}  // namespace

void Interactable_LabLock::Start() {
    // Negative waits are raised to zero here because some of them later go straight into
    // WaitForSeconds with no check of their own.
    for (auto* wait :
         {&_waitTime, &_particleFxWait, &_ceilingDoorTimeWait, &_abductionTimeWait, &_abductionTubeScaleTime})
        if (*wait < 0.0f) {
            engine::Log::Error("{}: a wait of {} s; it passes at once", Who(), *wait);
            *wait = 0.0f;
        }
    if (_lights.size() < static_cast<size_t>(Actor_StoreFamily::kFamilySize))
        engine::Log::Warning("{}: _lights has {} lamps for {} family members; the rest stay dark", Who(),
                             _lights.size(), Actor_StoreFamily::kFamilySize);
    // Keeps each lamp's colour beside the material, so lampColor can answer for a slot that has no
    // lamp object or material.
    _lampColors.assign(_lights.size(), _offColor);
    ShowIdle();
    if (auto* blueprint = _bluePrintAnim.get()) blueprint->gameObject()->SetActive(false);
    FindPlayerBehaviours();
}

void Interactable_LabLock::OnDestroy() {
    // The dialog's answers call back into this object, so it is closed along with the lock.
    CloseModal();
    Interactable::OnDestroy();
}

// Fills in only the references that are still empty, which lets Start try early and Interact try
// again if the player was not there yet. True means that all seven behaviours were found.
bool Interactable_LabLock::FindPlayerBehaviours() {
    Actor* player = Actor_Player::player.get();
    if (player) {
        if (!_playerAnimation) _playerAnimation = player->GetBehaviour<Actor_PlayerAnimation>();
        if (!_storeFamily) _storeFamily = player->GetBehaviour<Actor_StoreFamily>();
        if (!_cinematic) _cinematic = player->GetBehaviour<Actor_Cinematic>();
        if (!_playerMovement) _playerMovement = player->GetBehaviour<Actor_PlayerMovement>();
        if (!_align) _align = player->GetBehaviour<Actor_Align>();
        if (!_input) _input = player->GetBehaviour<Actor_Input>();
        // The catch listeners are added only when this reference is first filled, so repeated
        // calls do not subscribe the lock again.
        if (!_caught) {
            _caught = player->GetBehaviour<Actor_Caught>();
            if (auto* caught = _caught.get()) {
                caught->playerCaughtStartEvent.AddListener(this, &Interactable_LabLock::CaughtStart);
                caught->playerCaughtEndEvent.AddListener(this, &Interactable_LabLock::Caught);
            }
        }
    }
    return _playerAnimation && _storeFamily && _cinematic && _playerMovement && _align && _input && _caught;
}

void Interactable_LabLock::Interact(Actor* actor) {
    if (_active) return;
    // Every step drives the player: without all of its behaviours the lock would crash mid-way.
    if (!FindPlayerBehaviours()) {
        engine::Log::Error("{}: the player lacks a behaviour the lock drives; the lock is not used", Who());
        return;
    }
    Interactable::Interact(actor);
    // Set after the player check, so a use turned down for a missing behaviour can be tried again.
    _active = true;
    if (!_plugInMultitoolRoutine.running())
        _plugInMultitoolRoutine = StartCoroutine(PlugInMultitoolRoutine());
}

int Interactable_LabLock::CollectedCount() const {
    auto* family = _storeFamily.get();
    return family ? family->collectedCount() : 0;
}

// Indices past the last lamp are ignored, which lets callers loop over the collected members even
// when there are fewer lamps than members.
void Interactable_LabLock::SetLamp(size_t i, const glm::vec4& color) {
    if (i >= _lights.size()) return;
    if (_lampColors.size() < _lights.size()) _lampColors.resize(_lights.size(), _offColor);
    _lampColors[i] = color;
    if (auto* lamp = _lights[i].get())
        if (auto* material = lamp->material()) material->SetColor(engine::Material::kEmissionColor, color);
}

glm::vec4 Interactable_LabLock::lampColor(size_t i) const {
    return i < _lampColors.size() ? _lampColors[i] : _offColor;
}

void Interactable_LabLock::ClearDisplay() {
    for (auto* go : {&_slimesNeededImg_3, &_slimesNeededImg_4, &_slimesNeededImg_5, &_slimesNeededImg_6,
                     &_slimesNeededImg_7, &_keyIcon, &_xIcon, &_lockedIcon, &_unlockedIcon})
        Show(*go, false);
}

void Interactable_LabLock::ClearLights() {
    for (size_t i = 0; i < _lights.size(); ++i)
        SetLamp(i, _offColor);
}

void Interactable_LabLock::ShowIdle() {
    ClearDisplay();
    ClearLights();
    // Has to follow ClearDisplay, which hides this icon together with the others.
    Show(_lockedIcon, true);
    Show(_failedPanel, false);
    Show(_unlockedPanel, false);
    Show(_normalPanel, true);
}

void Interactable_LabLock::PlayFMODEventOneShot(const std::string& eventPath, const glm::vec3& position) {
    if (eventPath.empty()) return;
    if (auto* audio = engine::AudioEngine::Current()) audio->PlayOneShot(eventPath, position);
}

glm::vec3 Interactable_LabLock::LockPosition() const {
    return transform()->position();
}

void Interactable_LabLock::OffsetPlayerForAnimation() {
    auto* animation = _playerAnimation.get();
    auto* animator = animation ? animation->animator() : nullptr;
    if (!animator) {
        engine::Log::Error("{}: the player has no tool rig; the enter-lab clip plays from the rig's pose",
                           Who());
        return;
    }
    // The offset goes on the animator's own transform, in local space, so the player's root stays
    // where the movement code holds it.
    auto* rig = animator->transform();
    rig->setLocalPosition(kRigOffsetPosition);
    rig->setLocalEulerAngles({0.0f, kRigOffsetYaw, 0.0f});
}

void Interactable_LabLock::StartPauseInputRoutine() {
    if (!_pauseInputRoutine.running()) _pauseInputRoutine = StartCoroutine(PauseInputRoutine());
}

// Nothing here switches input back on: ending the routine ends the requests that keep it off.
void Interactable_LabLock::StopPauseInputRoutine() {
    if (_pauseInputRoutine) StopCoroutine(_pauseInputRoutine);
    _pauseInputRoutine = engine::Coroutine();
}

void Interactable_LabLock::CancelFinalLabLockRoutine() {
    if (_finalLabLockRoutine) StopCoroutine(_finalLabLockRoutine);
    _finalLabLockRoutine = engine::Coroutine();
}

engine::Coroutine Interactable_LabLock::StartWaitAndCall(float wait, std::function<void()> callback) {
    // Tracked, so a catch silences the sounds still due.
    std::erase_if(_timedCalls, [](const engine::Coroutine& c) { return !c.running(); });
    // A routine that has already finished is not added, and finished ones are dropped on each new
    // call, so the list holds only calls that may still be due.
    auto routine = StartCoroutine(WaitAndCallRoutine(wait, std::move(callback)));
    if (routine.running()) _timedCalls.push_back(routine);
    return routine;
}

void Interactable_LabLock::StopAllRoutines() {
    // Only some of these handles are set at any one stage, hence the check on each. The input
    // pause is among them, so stopping the sequence also ends the hold on input.
    for (auto* routine : {&_plugInMultitoolRoutine, &_pauseInputRoutine, &_finalLabLockRoutine,
                          &_finalCinematicRoutine, &_openDoorRoutine}) {
        if (*routine) StopCoroutine(*routine);
        *routine = engine::Coroutine();
    }
    for (auto& call : _timedCalls)
        StopCoroutine(call);
    _timedCalls.clear();
}

void Interactable_LabLock::CloseModal() {
    // A dialog already on its way out is not closed a second time; the reference is dropped either
    // way.
    if (auto* modal = _modal.get(); modal && !modal->isClosing()) modal->Close();
    _modal = nullptr;
}

// The dialog's confirming answer. It leaves _active set and the input pause running, so the lock
// cannot be used again while the cinematic plays.
void Interactable_LabLock::BeginFinalCinematic() {
    _modal = nullptr;
    if (!_finalCinematicRoutine.running()) _finalCinematicRoutine = StartCoroutine(FinalCinematicRoutine());
}

// The common way back to idle, used by the dialog's second answer, by a dialog that could not be
// opened and by the end of a catch. It pulls the tool out, holds movement for the length of that
// action, resets the display and lamps, and releases input and _active last.
void Interactable_LabLock::CancelFinalCinematic() {
    _modal = nullptr;
    if (auto* movement = _playerMovement.get()) movement->StartPauseMovement(kPlugInHold);
    if (auto* animation = _playerAnimation.get()) animation->ToggleLabLock(false);
    PlayFMODEventOneShot(_multitoolSFXString, LockPosition());
    ShowIdle();
    StopPauseInputRoutine();
    _active = false;
}

void Interactable_LabLock::CaughtStart() {
    // The catch takes the player: nothing of the sequence may go on driving it, and the dialog
    // must not offer a win to a caught player.
    if (!_active) return;
    // _active stays set here on purpose: Caught checks it, and with it cleared the reset to idle
    // at the end of the catch would be skipped.
    StopAllRoutines();
    CloseModal();
}

void Interactable_LabLock::Caught() {
    if (!_active) return;
    // Stopping comes before the reset, since a routine still running would go on changing panels
    // and lamps after they return to idle.
    StopAllRoutines();
    CloseModal();
    CancelFinalCinematic();
}

engine::Routine Interactable_LabLock::PauseInputRoutine() {
    for (;;) {
        // Asks for two frames on every frame, so the block is renewed before it runs out and
        // lapses soon after the routine stops.
        if (auto* input = _input.get()) input->DisableCharacterInputForFrames(2);
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Interactable_LabLock::WaitAndCallRoutine(float wait, std::function<void()> callback) {
    if (wait > 0.0f) co_await engine::WaitForSeconds{wait};
    if (callback) callback();
}

engine::Routine Interactable_LabLock::PlugInMultitoolRoutine() {
    _active = true;
    StartPauseInputRoutine();
    // Without a target point the player is led to the lock's own position.
    const glm::vec3 stand = _targetPoint ? _targetPoint->position() : transform()->position();
    auto* movement = _playerMovement.get();
    auto* pivot = movement ? movement->yawRotator() : nullptr;
    // With no pivot to read, the walk starts where it ends and its distance is zero.
    const glm::vec3 start = pivot ? pivot->position() : stand;
    const float distance = glm::distance(start, stand);

    // The walk-in: 0.4 s per metre, at least one frame.
    for (float t = 0.0f; t < 1.0f;) {
        // The floor of 0.01 m keeps the divisor above zero for a player already on the spot: 0.01
        // m takes 4 ms, a single step at usual frame rates, while 2 m takes 0.8 s.
        t += Dt() / (std::max(distance, 0.01f) * kWalkSecondsPerMetre);
        // The last step usually carries t past 1; without the clamp the mix would put the player
        // beyond the stand point.
        if (auto* m = _playerMovement.get()) m->OverridePosition(glm::mix(start, stand, std::min(t, 1.0f)));
        co_await engine::WaitNextFrame{};
    }
    if (auto* m = _playerMovement.get()) m->OverridePosition(stand);
    co_await engine::WaitNextFrame{};

    if (auto* align = _align.get()) align->LookAtTransform(_lockTargetPoint.get(), 0.5f, 0.1f);
    // Movement is paused for as long as the wait below, so the player stays put while turning to
    // the lock.
    if (auto* m = _playerMovement.get()) m->StartPauseMovement(0.5f);
    co_await engine::WaitForSeconds{0.5f};

    if (auto* animation = _playerAnimation.get()) animation->ToggleLabLock(true);
    engine::Ref<Interactable_LabLock> self(this);
    const glm::vec3 at = LockPosition();
    // Both sounds are timed from the start of the tool animation and run beside the hold loop
    // below. They keep a reference and check it when they fire, as the lock may be gone by then.
    StartWaitAndCall(0.3f, [self, at] {
        if (auto* lock = self.get()) lock->PlayFMODEventOneShot(lock->_multitoolSFXString, at);
    });
    StartWaitAndCall(2.2f, [self, at] {
        if (auto* lock = self.get()) lock->PlayFMODEventOneShot(lock->_atomicLockSFXString, at);
    });
    // Position and yaw are written again each frame, so nothing else can shift the player while
    // the tool goes in.
    for (float t = 0.0f; t < 1.0f;) {
        t += Dt() / kPlugInHold;
        if (auto* m = _playerMovement.get()) m->OverridePosition(stand, kHoldYaw, 0.0f);
        co_await engine::WaitNextFrame{};
    }

    if (auto* m = _playerMovement.get()) m->OverridePosition(stand);
    ClearDisplay();
    ClearLights();
    Show(_keyIcon, true);
    Show(_xIcon, true);
    const int required = RequiredCount();
    const engine::Ref<engine::GameObject>* images[] = {&_slimesNeededImg_3, &_slimesNeededImg_4,
                                                       &_slimesNeededImg_5, &_slimesNeededImg_6,
                                                       &_slimesNeededImg_7};
    // There are pictures for 3 to 7 members only, so 5 picks index 2. Any other requirement shows
    // no picture instead of reading outside the array.
    if (required >= 3 && required <= 7) Show(*images[required - 3], true);
    // Read once, so the number of lamps lit and the verdict below rest on the same count even if
    // the family changes during the waits.
    const int collected = CollectedCount();
    if (auto* m = _playerMovement.get()) m->StartPauseMovement(_waitTime);
    co_await engine::WaitForSeconds{_waitTime};

    for (int i = 0; i < collected; ++i) {
        auto* family = _storeFamily.get();
        // The family is checked again after each wait: a member no longer in the list gets the
        // plain success colour.
        const FamilyMemberData* member = family && i < family->collectedCount()
                                             ? family->collectedFamilyMembers[static_cast<size_t>(i)].get()
                                             : nullptr;
        SetLamp(static_cast<size_t>(i), member ? member->color : _successColor);
        PlayFMODEventOneShot(_successSFXString, LockPosition());
        if (auto* m = _playerMovement.get()) m->StartPauseMovement(_waitTime);
        co_await engine::WaitForSeconds{_waitTime};
    }

    engine::Log::Info("{}: {} of {} family members; {}", Who(), collected, required,
                      collected < required ? "refused" : "unlocked");
    // Drops its own handle before the next stage starts, so _finalLabLockRoutine alone stands for
    // the sequence from here on.
    _plugInMultitoolRoutine = engine::Coroutine();
    // Meeting the requirement exactly is enough: 5 of 5 unlocks, 4 of 5 is refused.
    _finalLabLockRoutine = StartCoroutine(collected < required ? FailRoutine() : SucceedRoutine());
}

// With no difficulty mode to ask, the whole family is required.
int Interactable_LabLock::RequiredCount() const {
    auto* mode = Difficulty::currentMode();
    if (!mode) {
        engine::Log::Warning("{}: no difficulty mode; all {} family members are required", Who(),
                             Actor_StoreFamily::kFamilySize);
        return Actor_StoreFamily::kFamilySize;
    }
    return mode->slimesRequired;
}

engine::Routine Interactable_LabLock::SucceedRoutine() {
    const int collected = CollectedCount();
    ClearLights();
    ClearDisplay();
    PlayFMODEventOneShot(_successSFXString, LockPosition());
    Show(_failedPanel, false);
    Show(_unlockedPanel, true);
    Show(_normalPanel, false);
    // The locked icon stays up for the first wait, in front of the unlocked panel, and gives way
    // to the unlocked icon for the second.
    Show(_lockedIcon, true);
    for (int i = 0; i < collected; ++i)
        SetLamp(static_cast<size_t>(i), _successColor);
    const glm::vec3 stand = _targetPoint ? _targetPoint->position() : transform()->position();
    // Testing the wait first avoids a division by zero: a wait of 0 skips the loop and the hold.
    for (float t = 0.0f; _waitTime > 0.0f && t < 1.0f;) {
        t += Dt() / _waitTime;
        if (auto* m = _playerMovement.get()) m->OverridePosition(stand, kHoldYaw, 0.0f);
        co_await engine::WaitNextFrame{};
    }
    ClearDisplay();
    Show(_unlockedIcon, true);
    for (float t = 0.0f; _waitTime > 0.0f && t < 1.0f;) {
        t += Dt() / _waitTime;
        if (auto* m = _playerMovement.get()) m->OverridePosition(stand, kHoldYaw, 0.0f);
        co_await engine::WaitNextFrame{};
    }
    ClearLights();
    engine::Ref<Interactable_LabLock> self(this);
    auto* hud = HUD::instance.get();
    // This routine ends once the dialog is open, and the answer decides what follows: the first
    // callback starts the cinematic, the second resets the lock. Until then _active and the input
    // pause keep the player here.
    if (hud)
        _modal = hud->CreateModalPopup(
            _title.get(), _description.get(),
            [self] {
                if (auto* lock = self.get()) lock->BeginFinalCinematic();
            },
            [self] {
                if (auto* lock = self.get()) lock->CancelFinalCinematic();
            });
    if (!_modal) {
        // Without the dialog the player would be held here for good.
        engine::Log::Error("{}: no HUD dialog to confirm the end; the lock resets", Who());
        CancelFinalCinematic();
    }
    _finalLabLockRoutine = engine::Coroutine();
}

engine::Routine Interactable_LabLock::FailRoutine() {
    const int collected = CollectedCount();
    PlayFMODEventOneShot(_failSFXString, LockPosition());
    // With nobody collected the loop below would light nothing, so all the lamps show the failure.
    // With two collected, only the first two do.
    if (collected == 0)
        for (size_t i = 0; i < _lights.size(); ++i)
            SetLamp(i, _failColor);
    for (int i = 0; i < collected; ++i)
        SetLamp(static_cast<size_t>(i), _failColor);
    Show(_failedPanel, true);
    Show(_unlockedPanel, false);
    Show(_normalPanel, false);
    ClearDisplay();
    Show(_lockedIcon, true);
    if (auto* m = _playerMovement.get()) m->StartPauseMovement(_waitTime);
    co_await engine::WaitForSeconds{_waitTime};

    // The refusal has been on show for one wait; now the tool comes out, and movement stays paused
    // until that is over.
    if (auto* animation = _playerAnimation.get()) animation->ToggleLabLock(false);
    PlayFMODEventOneShot(_multitoolSFXString, LockPosition());
    ClearLights();
    if (auto* m = _playerMovement.get()) m->StartPauseMovement(kPlugInHold);
    co_await engine::WaitForSeconds{kPlugInHold};

    Show(_failedPanel, false);
    Show(_unlockedPanel, false);
    Show(_normalPanel, true);
    // Input and _active are released only after the tool's exit has had its time, so a new use
    // cannot start in the middle of it.
    StopPauseInputRoutine();
    _active = false;
    _finalLabLockRoutine = engine::Coroutine();
}

engine::Routine Interactable_LabLock::FinalCinematicRoutine() {
    Show(_houseDummyExterior, true);
    if (auto* animation = _playerAnimation.get()) animation->ToggleLabLock(false);
    PlayFMODEventOneShot(_multitoolSFXString, LockPosition());
    if (auto* blueprint = _bluePrintAnim.get()) blueprint->gameObject()->SetActive(true);
    if (auto* cinematic = _cinematic.get()) cinematic->StartCinematic4Event();
    engine::Ref<Interactable_LabLock> self(this);
    // The blueprint was switched on above; its trigger follows one second later, beside the hold
    // loop and not after it.
    StartWaitAndCall(1.0f, [self] {
        if (auto* lock = self.get())
            if (auto* blueprint = lock->_bluePrintAnim.get()) blueprint->SetTrigger("Play");
    });

    const glm::vec3 stand = _targetPoint ? _targetPoint->position() : transform()->position();
    for (float t = 0.0f; _waitTime > 0.0f && t < 1.0f;) {
        t += Dt() / _waitTime;
        if (auto* m = _playerMovement.get()) m->OverridePosition(stand, kHoldYaw, 0.0f);
        co_await engine::WaitNextFrame{};
    }

    if (auto* cinematic = _cinematic.get()) cinematic->StartCinematic4Routine();
    OffsetPlayerForAnimation();
    // The doors open in a coroutine of their own, so their delay and slide do not hold up the
    // waits that follow.
    _openDoorRoutine = StartCoroutine(OpenDoorRoutine());
    // The three waits add up. With 1, 2 and 3 s, the particles start 1 s after the doors' routine,
    // the ceiling doors 3 s after it and the tube 6 s after it.
    if (_particleFxWait > 0.0f) co_await engine::WaitForSeconds{_particleFxWait};

    if (auto* fx = _abductionParticleSystem.get()) {
        // Taken off its parent before it plays, so later movement of that parent does not carry
        // the effect along.
        fx->transform()->SetParent(nullptr, true);
        fx->Play();
    }
    if (_ceilingDoorTimeWait > 0.0f) co_await engine::WaitForSeconds{_ceilingDoorTimeWait};

    for (auto& door : _ceilingDoors)
        if (auto* d = door.get()) d->Play();
    if (_abductionTimeWait > 0.0f) co_await engine::WaitForSeconds{_abductionTimeWait};

    auto* tube = _abductionTube.get();
    if (!tube) co_return;
    tube->transform()->SetParent(nullptr, true);
    tube->SetActive(true);
    // Width and depth stay at 1.2 and only the height grows, from 0 to 1.5; a curve value of 0.5
    // gives a height of 0.75.
    const glm::vec3 from{1.2f, 0.0f, 1.2f};
    const glm::vec3 to{1.2f, 1.5f, 1.2f};
    for (float t = 0.0f; _abductionTubeScaleTime > 0.0f && t < 1.0f;) {
        t += Dt() / _abductionTubeScaleTime;
        // The tube is looked up again on each frame, since it may be destroyed while the routine
        // waits.
        if (auto* tb = _abductionTube.get())
            tb->transform()->setLocalScale(
                glm::mix(from, to, _abductionTubeCurve.Evaluate(std::min(t, 1.0f))));
        co_await engine::WaitNextFrame{};
    }
    // Sets the full size outright, which also covers a scale time of 0, where the loop never runs.
    if (auto* tb = _abductionTube.get()) tb->transform()->setLocalScale(to);
}

engine::Routine Interactable_LabLock::OpenDoorRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    auto* left = _doorLeft.get();
    auto* right = _doorRight.get();
    // Start positions are read after the delay and kept, so each frame's offset is measured from
    // the closed door and does not build up.
    const glm::vec3 leftStart = left ? left->position() : glm::vec3(0.0f);
    const glm::vec3 rightStart = right ? right->position() : glm::vec3(0.0f);
    // The doors part along z, the left one by plus kDoorSlide and the right one by minus; at a
    // curve value of 0.5 each has gone half that distance.
    const glm::vec3 slide{0.0f, 0.0f, kDoorSlide};
    for (float elapsed = 0.0f; elapsed < 1.0f;) {
        elapsed += Dt();
        const float k = _doorCurve.Evaluate(elapsed);
        if (auto* l = _doorLeft.get()) l->setPosition(glm::mix(leftStart, leftStart + slide, k));
        if (auto* r = _doorRight.get()) r->setPosition(glm::mix(rightStart, rightStart - slide, k));
        co_await engine::WaitNextFrame{};
    }
}
