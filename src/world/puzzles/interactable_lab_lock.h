#pragma once
// The lock panel at the lab door, the last puzzle of a chapter. Using it walks the player to the
// stand point and plugs the multitool in; one lamp lights per family member collected, in that
// member's colour. Too few for the difficulty mode: the panel fails and resets. Enough: a
// confirmation dialog, whose confirm plays the final sequence and the player's cinematic 4 (the
// win). A catch by the monster cancels the sequence wherever it is.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "common/glossa/glossa_data.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "ui/popups/game_popup_modal.h"
#include "world/interactables/interactable.h"

class Actor_Align;
class Actor_Caught;
class Actor_Cinematic;
class Actor_Input;
class Actor_PlayerAnimation;
class Actor_PlayerMovement;
class Actor_StoreFamily;
class SimplerAnimation;

class Interactable_LabLock : public Interactable {
    ENGINE_TYPE(Interactable_LabLock, Interactable)
  public:
    // Where OffsetPlayerForAnimation puts the tool rig: the enter-lab clip starts from it.
    static constexpr glm::vec3 kRigOffsetPosition{5.742016f, 8.25752f, -2.3146858f};
    static constexpr float kRigOffsetYaw = -90.0f;
    // The yaw the player is held at while plugged in.
    static constexpr float kHoldYaw = 90.0f;
    static constexpr float kWalkSecondsPerMetre = 0.4f;
    static constexpr float kPlugInHold = 2.8f;
    static constexpr float kDoorSlide = 0.9f;

    float _ceilingDoorTimeWait = 1.0f;
    float _abductionTimeWait = 1.0f;
    float _particleFxWait = 1.0f;
    float _abductionTubeScaleTime = 2.0f;
    engine::AnimationCurve _abductionTubeCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::GameObject> _houseDummyExterior;
    engine::Ref<engine::GameObject> _abductionTube;
    engine::Ref<engine::ParticleBurst> _abductionParticleSystem;
    std::vector<engine::Ref<SimplerAnimation>> _ceilingDoors;
    engine::Ref<engine::Transform> _targetPoint;
    engine::Ref<engine::Transform> _lockTargetPoint;
    engine::Ref<engine::Animator> _bluePrintAnim;
    engine::Ref<engine::GameObject> _lockedIcon;
    engine::Ref<engine::GameObject> _unlockedIcon;
    engine::Ref<engine::GameObject> _keyIcon;
    engine::Ref<engine::GameObject> _xIcon;
    // Required counts 3 .. 7.
    engine::Ref<engine::GameObject> _slimesNeededImg_3;
    engine::Ref<engine::GameObject> _slimesNeededImg_4;
    engine::Ref<engine::GameObject> _slimesNeededImg_5;
    engine::Ref<engine::GameObject> _slimesNeededImg_6;
    engine::Ref<engine::GameObject> _slimesNeededImg_7;
    engine::Ref<engine::GameObject> _unlockedPanel;
    engine::Ref<engine::GameObject> _failedPanel;
    engine::Ref<engine::GameObject> _normalPanel;
    glm::vec4 _offColor{0.05f, 0.05f, 0.05f, 1.0f};
    glm::vec4 _successColor{0.1f, 2.0f, 0.2f, 1.0f};
    glm::vec4 _failColor{2.0f, 0.1f, 0.1f, 1.0f};
    std::string _successSFXString;
    std::string _failSFXString;
    std::string _multitoolSFXString;
    std::string _atomicLockSFXString;
    // One lamp per family member, in lamp order; their own material instances take the colours.
    std::vector<engine::Ref<engine::Renderer>> _lights;
    engine::Ref<engine::Transform> _doorLeft;
    engine::Ref<engine::Transform> _doorRight;
    engine::AnimationCurve _doorCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<Orvak::Glossa::GlossaData> _title;
    engine::Ref<Orvak::Glossa::GlossaData> _description;
    float _waitTime = 1.0f;

    void Interact(Actor* actor) override;
    // The dialog's confirm.
    void BeginFinalCinematic();
    // The dialog's cancel, and the reset after a catch.
    void CancelFinalCinematic();
    // Start of the player's catch: the sequence and the dialog end at once.
    void CaughtStart();
    // End of the catch (the respawn): the panel shows idle again.
    void Caught();
    void ClearDisplay();
    void ClearLights();
    void OffsetPlayerForAnimation();
    void PlayFMODEventOneShot(const std::string& eventPath, const glm::vec3& position);
    void StartPauseInputRoutine();
    void StopPauseInputRoutine();
    void CancelFinalLabLockRoutine();

    bool active() const { return _active; }
    bool plugInRunning() const { return _plugInMultitoolRoutine.running(); }
    bool pauseInputRunning() const { return _pauseInputRoutine.running(); }
    bool finalRoutineRunning() const { return _finalLabLockRoutine.running(); }
    bool finalCinematicRunning() const { return _finalCinematicRoutine.running(); }
    GamePopup_Modal* modal() const { return _modal.get(); }
    // The lamp colour last written (the off colour before any).
    glm::vec4 lampColor(size_t i) const;

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine PlugInMultitoolRoutine();
    engine::Routine SucceedRoutine();
    engine::Routine FailRoutine();
    engine::Routine FinalCinematicRoutine();
    engine::Routine OpenDoorRoutine();
    engine::Routine PauseInputRoutine();
    engine::Routine WaitAndCallRoutine(float wait, std::function<void()> callback);
    engine::Coroutine StartWaitAndCall(float wait, std::function<void()> callback);

    bool FindPlayerBehaviours();
    void SetLamp(size_t i, const glm::vec4& color);
    void ShowIdle();
    void StopAllRoutines();
    void CloseModal();
    int CollectedCount() const;
    // The difficulty mode's `slimesRequired`; all seven without a mode.
    int RequiredCount() const;
    glm::vec3 LockPosition() const;
    std::string Who() const;

    engine::Ref<Actor_PlayerAnimation> _playerAnimation;
    engine::Ref<Actor_StoreFamily> _storeFamily;
    engine::Ref<Actor_Cinematic> _cinematic;
    engine::Ref<Actor_PlayerMovement> _playerMovement;
    engine::Ref<Actor_Align> _align;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Caught> _caught;

    engine::Coroutine _plugInMultitoolRoutine;
    engine::Coroutine _pauseInputRoutine;
    engine::Coroutine _finalLabLockRoutine;
    engine::Coroutine _finalCinematicRoutine;
    engine::Coroutine _openDoorRoutine;
    std::vector<engine::Coroutine> _timedCalls;
    std::vector<glm::vec4> _lampColors;
    engine::Ref<GamePopup_Modal> _modal;
    bool _active = false;
};
