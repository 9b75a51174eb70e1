#include "world/puzzles/interactable_lab_lock.h"

#include <fmt/format.h>

#include "actors/player/actor_align.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_animation.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/actor_store_family.h"
#include "ai/monster/actor_caught.h"
#include "common/animation/simpler_animation.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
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

void Interactable_LabLock::Start() {}
void Interactable_LabLock::OnDestroy() {}
void Interactable_LabLock::Interact(Actor*) {}
void Interactable_LabLock::BeginFinalCinematic() {}
void Interactable_LabLock::CancelFinalCinematic() {}
void Interactable_LabLock::CaughtStart() {}
void Interactable_LabLock::Caught() {}
void Interactable_LabLock::ClearDisplay() {}
void Interactable_LabLock::ClearLights() {}
void Interactable_LabLock::OffsetPlayerForAnimation() {}
void Interactable_LabLock::PlayFMODEventOneShot(const std::string&, const glm::vec3&) {}
void Interactable_LabLock::StartPauseInputRoutine() {}
void Interactable_LabLock::StopPauseInputRoutine() {}
void Interactable_LabLock::CancelFinalLabLockRoutine() {}
glm::vec4 Interactable_LabLock::lampColor(size_t i) const {
    return i < _lampColors.size() ? _lampColors[i] : _offColor;
}
