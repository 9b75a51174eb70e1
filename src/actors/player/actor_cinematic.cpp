/*
 * Plays the foyer, house and lab sequences as coroutines that place the player, pause movement and
 * hold input off for a set length. They share `_cinematicRoutine`, so one runs at a time, and one
 * timer slot that hides the skip button near the end. The first two can be skipped: the routine is
 * stopped and a teleport callback finishes the job. The lab sequence instead fades to white,
 * records the win and opens the end screen.
 */
#include "actors/player/actor_cinematic.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "actors/player/actor_game_stats.h"
#include "actors/player/actor_hud.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_animation.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/actor_teleport.h"
#include "actors/player/cinematic_monster.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_trigger.h"
#include "common/spine/camera_fading.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventTrigger;

ENGINE_REGISTER_TYPE(Actor_Cinematic);

namespace {
// The sequence loop holds the character input off this many frames ahead, every frame.
constexpr int kInputHoldFrames = 2;
}  // namespace

void Actor_Cinematic::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_cinematic2Start_PD", _cinematic2Start_PD);
    a("_cinematic2End_PD", _cinematic2End_PD);
    a("_cinematic3Start_PD", _cinematic3Start_PD);
    a("_cinematic3End_PD", _cinematic3End_PD);
    a("_cinematic4Start_PD", _cinematic4Start_PD);
    a("_cinematic4End_PD", _cinematic4End_PD);
    a("_cinematic2Length", _cinematic2Length);
    a("_cinematic3Length", _cinematic3Length);
    a("_cinematic4Length", _cinematic4Length);
    a("_cinematicMonsterPrefab", _cinematicMonsterPrefab);
}

void Actor_Cinematic::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _playerAnimation = GetBehaviour<Actor_PlayerAnimation>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _playerMovement = GetBehaviour<Actor_PlayerMovement>();
    _gameStats = GetBehaviour<Actor_GameStats>();
    _hud = GetBehaviour<Actor_Hud>();
}

// A length of zero or less becomes exactly 0, which `CommonLoop` treats as already finished. The
// sequence still runs its start and end steps, so control is handed back.
float Actor_Cinematic::CheckedLength(float length, const char* field) {
    if (length > 0.0f) return length;
    engine::Log::Error("Actor_Cinematic: {} is {} s; the sequence plays as instant", field, length);
    return 0.0f;
}

void Actor_Cinematic::TeleportTo(const engine::Ref<PositionData>& pose, const char* field, bool useFading) {
    const PositionData* data = pose.get();
    auto* movement = _playerMovement.get();
    // The current position and yaw are the defaults, used when the pose is missing.
    glm::vec3 position = transform()->position();
    float angle = movement ? movement->currentYaw() : 0.0f;
    if (data) {
        position = data->position;
        angle = data->angle;
    } else {
        // Teleported in place, so whoever waits for this teleport still hands control back.
        engine::Log::Error("Actor_Cinematic: {} is not set; the player stays where it is", field);
    }
    if (auto* teleport = _teleport.get()) {
        teleport->Teleport(position, angle, useFading);
        return;
    }
    // On this path no teleport event is raised by this class and `useFading` has no effect.
    // Callers that finish in a teleport callback therefore call it themselves when there is no
    // teleport.
    engine::Log::Warning("Actor_Cinematic: the player has no teleport; it is placed directly");
    if (movement) movement->OverridePosition(position, angle, 0.0f);
}

void Actor_Cinematic::PauseMovement(float length) {
    if (auto* movement = _playerMovement.get()) movement->StartPauseMovement(length);
}

// --- the skip button ---

void Actor_Cinematic::StartSkipHiding(float length) {
    // If the length does not exceed `kSkipHideBeforeEnd`, the wait is not positive and the button
    // is hidden at once, with no timer left running. `BindSkipButton` reads that, so this must be
    // called before it.
    StartWaitAndCall(length - kSkipHideBeforeEnd, [this] {
        if (auto* hud = _hud.get()) hud->ToggleCinematicSkipButton(false);
    });
}

void Actor_Cinematic::BindSkipButton(void (Actor_Cinematic::*handler)()) {
    auto* hud = _hud.get();
    if (!hud) return;
    if (auto* button = hud->cinematicSkipButton.get()) {
        // Old listeners go first, so a click runs just the handler of the current sequence.
        button->onClick.RemoveAllListeners();
        // The lambda holds a reference that is checked at click time, so a click after this
        // behaviour is gone does nothing.
        button->onClick.AddListener([ref = engine::Ref<Actor_Cinematic>(this), handler] {
            if (auto* self = ref.get()) (self->*handler)();
        });
    }
    // A sequence too short for its skip window has already hidden the button.
    hud->ToggleCinematicSkipButton(_removeSkipRoutine.running());
}

// Removes the listeners as well as hiding the button, so a finished sequence's handler does not
// stay attached to it.
void Actor_Cinematic::ReleaseSkipButton() {
    auto* hud = _hud.get();
    if (!hud) return;
    hud->ToggleCinematicSkipButton(false);
    if (auto* button = hud->cinematicSkipButton.get()) button->onClick.RemoveAllListeners();
}

// --- the pending timer ---

void Actor_Cinematic::StartWaitAndCall(float wait, std::function<void()> callback) {
    // There is one timer slot: a new wait replaces the pending one, whose callback is then
    // dropped.
    StopWaitAndCall();
    // Without a wait the callback runs before this method returns, and the slot stays empty.
    if (wait <= 0.0f) {
        if (callback) callback();
        return;
    }
    _removeSkipRoutine = StartCoroutine(WaitAndCall(wait, std::move(callback)));
}

void Actor_Cinematic::StopWaitAndCall() {
    if (_removeSkipRoutine) StopCoroutine(_removeSkipRoutine);
    _removeSkipRoutine = engine::Coroutine();
}

engine::Routine Actor_Cinematic::WaitAndCall(float wait, std::function<void()> callback) {
    co_await engine::WaitForSeconds{wait};
    // The slot is emptied before the callback runs, so a callback that starts another timer does
    // not stop the coroutine it is running in, and its new handle is not wiped afterwards.
    _removeSkipRoutine = engine::Coroutine();
    if (callback) callback();
}

// Advances by the fraction of the length each frame took: at 4 s and 0.02 s per frame, 0.005 a
// step, about 200 frames. A length of 0 starts at 1, which skips the loop and the division. Input
// is held only a few frames ahead, so stopping the routine midway lets the hold run out by itself.
engine::Routine Actor_Cinematic::CommonLoop(float length) {
    float t = length > 0.0f ? 0.0f : 1.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() / length;
        if (auto* input = _input.get()) input->DisableCharacterInputForFrames(kInputHoldFrames);
        co_await engine::WaitNextFrame{};
    }
}

// --- cinematic 2: the foyer ---

void Actor_Cinematic::StartCinematic2() {
    // The flag is set on starting, not on finishing, so a skipped foyer sequence does not play
    // again either.
    if (_enterFoyerCinematicPlayed || _cinematicRoutine.running()) return;
    _enterFoyerCinematicPlayed = true;
    _cinematicRoutine = StartCoroutine(Cinematic2Routine());
}

engine::Routine Actor_Cinematic::Cinematic2Routine() {
    const float length = CheckedLength(_cinematic2Length, "_cinematic2Length");
    startCinematic2Event.Invoke();
    // Started before the button is bound, since `BindSkipButton` shows the button only while this
    // timer runs.
    StartSkipHiding(length);
    TeleportTo(_cinematic2Start_PD, "_cinematic2Start_PD", false);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    CameraFading::TurnOffWhite();
    CameraFading::FadeFromBlack();
    BindSkipButton(&Actor_Cinematic::EndCinematic2);
    if (auto* animation = _playerAnimation.get()) animation->PlayCinematic("Cinematic_2_EnterFoyer");
    PauseMovement(length);
    co_await CommonLoop(length);
    ReleaseSkipButton();
    TeleportTo(_cinematic2End_PD, "_cinematic2End_PD", false);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    // Cleared before the end event, so a listener may start another sequence without being turned
    // away by the running check.
    _cinematicRoutine = engine::Coroutine();
    endCinematic2Event.Invoke();
}

void Actor_Cinematic::EndCinematic2() {
    // A click that arrives after the sequence has ended is ignored; otherwise the end events would
    // be raised twice.
    if (!_cinematicRoutine.running()) return;
    StopWaitAndCall();
    // Subscribed before the teleport is asked for, so its event cannot come too early to be heard.
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.AddListener(this, &Actor_Cinematic::EndCinematic2Stuff);
    // Stopping the routine keeps its own closing steps from running on top of the skip.
    StopCoroutine(_cinematicRoutine);
    _cinematicRoutine = engine::Coroutine();
    ReleaseSkipButton();
    // With a teleport, the remaining steps wait for its event; without one they run right away.
    // The callback ignores its arguments, so zeros will do.
    if (_teleport)
        TeleportTo(_cinematic2End_PD, "_cinematic2End_PD", true);
    else
        EndCinematic2Stuff(glm::vec3(0.0f), 0.0f);
}

void Actor_Cinematic::EndCinematic2Stuff(glm::vec3, float) {
    // The listener removes itself first, or every later teleport of the player would end this
    // cinematic again.
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.RemoveListener(this, &Actor_Cinematic::EndCinematic2Stuff);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    // The pause was started for the full length, so a skip has to cancel what is left of it.
    if (auto* movement = _playerMovement.get()) movement->CancelPauseMovement();
    endCinematic2Event.Invoke();
    skipCinematicEvent.Invoke();
}

// --- cinematic 3: the house ---

void Actor_Cinematic::StartShiftToTargetCinematic3() {
    if (_shiftRoutine.running()) return;
    // Without a start pose there is nowhere to walk to, so the walk is left out and the cinematic
    // begins directly.
    if (!_cinematic3Start_PD) {
        engine::Log::Error(
            "Actor_Cinematic: _cinematic3Start_PD is not set; the house cinematic starts in place");
        StartCinematic3Routine();
        return;
    }
    _shiftRoutine = StartCoroutine(ShiftRoutine(_cinematic3Start_PD->position));
}

// Walks the player in a straight line to the start pose, then starts the house sequence. The time
// grows with distance: 4 m takes four times `kShiftSecondsPerMetre`.
engine::Routine Actor_Cinematic::ShiftRoutine(glm::vec3 target) {
    auto* movement = _playerMovement.get();
    const auto* yaw = movement ? movement->yawRotator() : nullptr;
    const glm::vec3 start = yaw ? yaw->position() : transform()->position();
    // The floor of 0.01 m keeps the duration from being zero when the player already stands on the
    // target, as it is divided by below.
    const float duration = std::max(glm::distance(start, target), 0.01f) * kShiftSecondsPerMetre;
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() / duration;
        // The walk is scripted: no hiding, cycling or walking away while it runs.
        if (auto* input = _input.get()) input->DisableCharacterInputForFrames(kInputHoldFrames);
        // The fraction is capped because the last step can overshoot: 0.95 plus 0.1 gives 1.05,
        // and the cap puts the player exactly on the target.
        if (auto* m = _playerMovement.get())
            m->OverridePosition(start + (target - start) * std::min(t, 1.0f));
        co_await engine::WaitNextFrame{};
    }
    _shiftRoutine = engine::Coroutine();
    StartCinematic3Routine();
}

void Actor_Cinematic::StartCinematic3Routine() {
    // A request made while any cinematic is running is dropped, not queued.
    if (_cinematicRoutine.running()) return;
    _cinematicRoutine = StartCoroutine(Cinematic3Routine());
}

// The monster is optional to the sequence: each failure is logged and returns, and the cinematic
// carries on without it.
void Actor_Cinematic::SpawnCinematicMonster() {
    const engine::Template* prefab = _cinematicMonsterPrefab.get();
    if (!prefab) {
        engine::Log::Error(
            "Actor_Cinematic: _cinematicMonsterPrefab is not set; the house cinematic plays without "
            "its monster");
        return;
    }
    auto made = engine::Engine::Current().scenes().Instantiate(prefab->path());
    if (!made) {
        engine::Log::Error("Actor_Cinematic: {}: {}", prefab->path(), made.error());
        return;
    }
    engine::GameObject* object = *made;
    auto* monster = object->GetComponent<CinematicMonster>();
    if (!monster) {
        engine::Log::Error("Actor_Cinematic: {} has no CinematicMonster; the puppet is removed",
                           prefab->path());
        // The instance already exists in the scene at this point, so it is destroyed; otherwise an
        // object that nothing drives would be left standing.
        engine::Object::Destroy(object);
        return;
    }
    // Placed before `Init`, so the monster is already at its spot when it is initialised.
    object->transform()->setPosition(kCinematicMonsterPosition);
    monster->Init(this);
    _tempMonster = monster;
}

engine::Routine Actor_Cinematic::Cinematic3Routine() {
    const float length = CheckedLength(_cinematic3Length, "_cinematic3Length");
    if (auto* db = GameEventDatabase::instance(); db && db->exitStartingRoomEvent) {
        GameEventTrigger trigger;
        trigger.gameEventData = db->exitStartingRoomEvent;
        trigger.Trigger(true);
    }
    StartSkipHiding(length);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    TeleportTo(_cinematic3Start_PD, "_cinematic3Start_PD", false);
    SpawnCinematicMonster();
    BindSkipButton(&Actor_Cinematic::SkipCinematic3);
    if (auto* animation = _playerAnimation.get()) animation->PlayCinematic("Cinematic_3_EnterHouse");
    PauseMovement(length);
    // Raised only after the player is placed and the spawn has been tried, so listeners find the
    // scene set up. The foyer sequence raises its start event before its own setup.
    startCinematic3Event.Invoke();
    co_await CommonLoop(length);
    ReleaseSkipButton();
    if (auto* movement = _playerMovement.get()) movement->CancelPauseMovement();
    // The switch back to FreeRoam is left to this listener, so it must be in place before the
    // teleport below.
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.AddListener(this, &Actor_Cinematic::EndCinematic3Teleport);
    _cinematicRoutine = engine::Coroutine();
    if (_teleport)
        TeleportTo(_cinematic3End_PD, "_cinematic3End_PD", false);
    else
        EndCinematic3Teleport(glm::vec3(0.0f), 0.0f);
    // Does not wait for the teleport event: if that fires later, listeners here run while the
    // state is still Cinematic.
    endCinematic3Event.Invoke();
}

// Handles the unskipped ending. It drops its own subscription, so later teleports do not force
// FreeRoam again.
void Actor_Cinematic::EndCinematic3Teleport(glm::vec3, float) {
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.RemoveListener(this, &Actor_Cinematic::EndCinematic3Teleport);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
}

// Follows the same order as the foyer skip: timer, listener, routine, button, then teleport. The
// end event, however, is raised here and not in the callback.
void Actor_Cinematic::SkipCinematic3() {
    if (!_cinematicRoutine.running()) return;
    StopWaitAndCall();
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.AddListener(this, &Actor_Cinematic::EndSkipCinematic3Stuff);
    StopCoroutine(_cinematicRoutine);
    _cinematicRoutine = engine::Coroutine();
    ReleaseSkipButton();
    if (_teleport) TeleportTo(_cinematic3End_PD, "_cinematic3End_PD", true);
    endCinematic3Event.Invoke();
    // Called after the end event, so that without a teleport the end event still comes before the
    // skip event.
    if (!_teleport) EndSkipCinematic3Stuff(glm::vec3(0.0f), 0.0f);
}

void Actor_Cinematic::EndSkipCinematic3Stuff(glm::vec3, float) {
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.RemoveListener(this, &Actor_Cinematic::EndSkipCinematic3Stuff);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    // Cancels the rest of the full-length pause, since the stopped routine no longer reaches its
    // own cancel.
    if (auto* movement = _playerMovement.get()) movement->CancelPauseMovement();
    skipCinematicEvent.Invoke();
}

// --- cinematic 4: the lab and the win ---

void Actor_Cinematic::StartCinematic4Event() {
    startCinematic4Event.Invoke();
}

void Actor_Cinematic::StartCinematic4Routine() {
    if (_cinematicRoutine.running()) return;
    _cinematicRoutine = StartCoroutine(Cinematic4Routine());
}

// Binds no skip button and does not return to FreeRoam itself, as it leads into the end screen.
engine::Routine Actor_Cinematic::Cinematic4Routine() {
    const float length = CheckedLength(_cinematic4Length, "_cinematic4Length");
    engine::Log::Info("Cinematic 4 START");
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    TeleportTo(_cinematic4Start_PD, "_cinematic4Start_PD", false);
    PauseMovement(length);
    if (auto* animation = _playerAnimation.get()) animation->PlayCinematic("Cinematic_4_EnterLab");
    co_await CommonLoop(length);
    CameraFading::FadeToWhite();
    // Polls the fade each frame, so the end event is raised only once the screen has finished
    // turning white.
    while (CameraFading::whiteFading)
        co_await engine::WaitNextFrame{};
    endCinematic4Event.Invoke();
    co_await engine::WaitForSeconds{kWonDelay};
    // The win is recorded before the end screen is requested. Each half stands alone: if one
    // behaviour is missing, that is logged and the other still runs.
    if (auto* stats = _gameStats.get())
        stats->Won();
    else
        engine::Log::Error("Actor_Cinematic: the player has no Actor_GameStats; the win is not recorded");
    if (auto* hud = _hud.get())
        hud->GameOver();
    else
        engine::Log::Error("Actor_Cinematic: the player has no Actor_Hud; no end screen");
    engine::Log::Info("WON/GAMEOVER");
    // Cleared last, so through the fade and the delay the sequence counts as running and another
    // cannot start.
    _cinematicRoutine = engine::Coroutine();
}
