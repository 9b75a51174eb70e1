/*
 * Plays a catch as two coroutines joined by a teleport. A game event or a direct call starts the
 * first, which puts the game in the Cinematic substate, turns and drags the player, takes a life
 * and opens a screen. StartReset then teleports the player, and the teleport's event starts the
 * second, which waits for the lives screen and gives back FreeRoam. With no lives left the chain
 * ends at StartReset.
 */
#include "ai/monster/actor_caught.h"

#include <cmath>

#include "actors/player/actor_hud.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/actor_teleport.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "ai/monster/monster_math.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/camera_fading.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/vec.h"
#include "systems/profile/lives.h"
#include "ui/gameover/ui_lives_screen.h"

ENGINE_REGISTER_TYPE(Actor_Caught);

using engine::Mathf;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
// Optional hooks: where one is empty, the code below falls back to UI_LivesScreen or the player's
// HUD.
Actor_Caught::Screens g_screens;
const engine::StaticResetRegistrar g_reset("Actor_Caught", [] { g_screens = {}; });

const engine::AnimationCurve& EaseInOut() {
    static const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return curve;
}
using monster_math::FlatDirection;
using monster_math::HeadingTo;
}  // namespace

Actor_Caught::Screens& Actor_Caught::screens() {
    return g_screens;
}

// Maps an angle into (-180, 180], so a pitch read as 350 becomes -10. fmod keeps the sign of its
// input, hence the added 360: -190 gives 170.
float Actor_Caught::SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    while (a > 180.0f)
        a -= 360.0f;
    return a;
}

void Actor_Caught::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _teleport = GetBehaviour<Actor_Teleport>();
    _movement = GetBehaviour<Actor_PlayerMovement>();
    if (_gameEvent) GameEventManager::AddListener(_gameEvent.get(), this, &Actor_Caught::ReceiveEvent);
}

void Actor_Caught::ReceiveEvent(const Orvak::Common::GameEvents::GameEventInfo&) {
    GetCaught();
}

void Actor_Caught::GetCaught() {
    // The flag goes up before the coroutine starts, so the game event and the monster's direct
    // call together still give one catch.
    if (running_) return;
    running_ = true;
    StartCoroutine(CaughtRoutine());
}

engine::Routine Actor_Caught::CaughtRoutine() {
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    playerCaughtStartEvent.Invoke();
    engine::Log::Info("Actor_Caught: the player is caught");

    Actor_PlayerMovement* movement = _movement.get();
    // These helpers capture by reference; the locals live in the coroutine's frame, so the
    // captures hold across each co_await. The monster is looked up at every call, so one unloaded
    // mid-catch yields the fallback.
    auto monsterPosition = [&](const glm::vec3& fallback) {
        Actor* m = Actor_Monster::monster.get();
        return m ? m->transform()->position() : fallback;
    };
    auto viewYaw = [&] {
        auto* y = movement ? movement->yawRotator() : nullptr;
        return y ? y->localEulerAngles().y : transform()->eulerAngles().y;
    };
    auto viewPitch = [&] {
        auto* p = movement ? movement->pitchRotator() : nullptr;
        return SignedAngle(p ? p->localEulerAngles().x : 0.0f);
    };
    // The movement behaviour takes position and view together. Without it just the position
    // changes and the view stays.
    auto place = [&](const glm::vec3& position, float yaw, float pitch) {
        if (movement)
            movement->OverridePosition(position, yaw, SignedAngle(pitch));
        else
            transform()->setPosition(position);
    };

    // Turn to the monster and sink to just below its height.
    glm::vec3 start = transform()->position();
    // x and z are kept, so this stage moves the player vertically. With no monster the player's
    // own height stands in for the monster's.
    glm::vec3 target = start;
    target.y = monsterPosition(start).y - kBelowMonster;
    float startYaw = viewYaw();
    float startPitch = viewPitch();
    float t = 0.0f;
    // t runs from 0 to 1 over kAlignLength seconds. The last step may pass 1, so it is clamped,
    // and that frame lands exactly on the target. The heading is worked out anew each frame, so
    // the view follows a moving monster.
    while (t < 1.0f) {
        t += engine::Time::deltaTime() / kAlignLength;
        const float e = EaseInOut().Evaluate(std::min(t, 1.0f));
        const glm::vec3 here = transform()->position();
        place(glm::mix(start, target, e),
              Mathf::LerpAngle(startYaw, HeadingTo(here, monsterPosition(here), startYaw), e),
              Mathf::LerpAngle(startPitch, kTargetPitch, e));
        co_await engine::WaitNextFrame{};
    }

    // Dragged toward it; the screen goes black on the way.
    start = transform()->position();
    // The first stage has changed the angles; reading them again lets the next blend start without
    // a jump.
    startYaw = viewYaw();
    startPitch = viewPitch();
    // The end point is fixed here: the view goes on following the monster, but the drag does not.
    const glm::vec3 dragEnd = target + kDragToward * FlatDirection(start, monsterPosition(start));
    playerScreamEvent.Invoke();
    CameraFading::CustomFadeBlack(0.0f, 1.0f, kFadeLength, kFadeDelay);
    // The drag gets the time the first stage left over, so kCaughtLength must be greater than
    // kAlignLength.
    const float dragLength = kCaughtLength - kAlignLength;
    t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() / dragLength;
        const float tc = std::min(t, 1.0f);
        // The movement has its own curve, while the turn keeps the ease; an empty curve gives tc
        // itself.
        const float m = Actor_MonsterAI::EvaluateCurve(_baseMovementCurve, tc);
        const float e = EaseInOut().Evaluate(tc);
        const glm::vec3 here = transform()->position();
        place(glm::mix(start, dragEnd, m),
              Mathf::LerpAngle(startYaw, HeadingTo(here, monsterPosition(here), startYaw), e),
              Mathf::LerpAngle(startPitch, kTargetPitch, e));
        co_await engine::WaitNextFrame{};
    }

    playerCaughtEndEvent.Invoke();
    Lives::LoseLife();
    engine::Log::Info("Actor_Caught: a life lost, {} left", Lives::lives());
    // Asked after the loss, so losing the last life leads to game over.
    if (Lives::HasLivesLeft()) {
        if (g_screens.openLivesScreen)
            g_screens.openLivesScreen();
        else
            UI_LivesScreen::OpenMenu();
    } else if (g_screens.gameOver) {
        g_screens.gameOver();
    } else {
        engine::Log::Info("Actor_Caught: game over");
        if (auto* hud = GetBehaviour<Actor_Hud>()) hud->GameOver();
    }
    running_ = false;
    if (_afterCaughtWait > 0.0f) co_await engine::WaitForSeconds{_afterCaughtWait};
    // Lives are counted again after the wait, not remembered from the branch above.
    StartReset(Lives::HasLivesLeft());
}

void Actor_Caught::StartReset(bool hasLives) {
    if (!hasLives) return;
    Actor_Teleport* teleport = _teleport.get();
    const glm::vec3 position = _respawnPosition ? _respawnPosition->position : glm::vec3(0.0f);
    const float angle = _respawnPosition ? _respawnPosition->angle : 0.0f;
    if (!_respawnPosition)
        engine::Log::Warning("Actor_Caught: no respawn position; the player wakes at the origin");
    // Without a teleporter there is no event to wait for, so the wake is started directly.
    if (!teleport) {
        transform()->setPosition(position);
        StartPlayerWakeRoutine(position, angle);
        return;
    }
    // Subscribed before the call, so an event raised inside Teleport is not missed.
    teleport->teleportEvent.AddListener(this, &Actor_Caught::StartPlayerWakeRoutine);
    teleport->Teleport(position, angle, false, true);
}

// Takes itself off the event first, so a later teleport does not wake the player again.
void Actor_Caught::StartPlayerWakeRoutine(glm::vec3, float) {
    if (auto* teleport = _teleport.get())
        teleport->teleportEvent.RemoveListener(this, &Actor_Caught::StartPlayerWakeRoutine);
    waking_ = true;
    StartCoroutine(WakeRoutine());
}

engine::Routine Actor_Caught::WakeRoutine() {
    // Polled once a frame: the wake is held back until the hook, or the lives screen's flag when
    // there is no hook, reports that the loss is over.
    auto losing = [] { return g_screens.losingLife ? g_screens.losingLife() : UI_LivesScreen::losingLife; };
    while (losing())
        co_await engine::WaitNextFrame{};
    playerWakeEvent.Invoke();
    engine::Log::Info("Actor_Caught: the player wakes");
    // The event comes before the wait, so listeners have _respawnWait seconds before the player
    // regains control.
    if (_respawnWait > 0.0f) co_await engine::WaitForSeconds{_respawnWait};
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    waking_ = false;
    engine::Log::Info("Actor_Caught: the player is free");
}

void Actor_Caught::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameEvent", _gameEvent);
    a("_respawnPosition", _respawnPosition);
    a("_baseMovementCurve", _baseMovementCurve);
    a("_afterCaughtWait", _afterCaughtWait);
    a("_respawnWait", _respawnWait);
}
