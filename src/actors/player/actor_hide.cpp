/*
 * Moves the player into a hiding spot, holds them there and moves them out again, as a chain of
 * coroutines. Hide starts HideRoutine, which hands over to HiddenRoutine; that loops until Exit
 * replaces it with ExitRoutine. Both transitions run MoveRoutine as a nested coroutine and wait
 * for it. hideRoutine_ holds the current phase, and hidingState_ decides whether Hide and Exit are
 * accepted. Cancel stops whatever is running.
 */
#include "actors/player/actor_hide.h"

#include "actors/framework/actor.h"
#include "actors/input/input_system_character.h"
#include "actors/player/actor_hud.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "world/interactables/interactable_hiding_spot.h"
#include "world/module_objects/vacuumable_quarb.h"

ENGINE_REGISTER_TYPE(Actor_Hide);

using engine::Mathf;

void Actor_Hide::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("hideSpeed", hideSpeed);
    a("movementCurve", movementCurve);
    a("rotationCurve", rotationCurve);
    a("hideData", hideData);
}

// The spot stays set after the player has left it, so a non-null result does not mean they are
// hidden; hidingState() tells that.
Interactable_HidingSpot* Actor_Hide::hidingSpot() const {
    return hidingSpot_.get();
}

void Actor_Hide::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    movement_ = GetBehaviour<Actor_PlayerMovement>();
    input_ = GetBehaviour<Actor_Input>();
    hud_ = GetBehaviour<Actor_Hud>();
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_Hide::CaughtReceived);
}

// Only smooths the lean value. HiddenRoutine sets the target and applies the result to the
// position.
void Actor_Hide::UpdateBehaviour() {
    currentOffset_ = Mathf::SmoothDamp(currentOffset_, targetOffset_, offsetVelocity_, kLeanSmoothTime,
                                       engine::Time::deltaTime());
}

// Replaces the current phase, so two phases never steer the player together.
void Actor_Hide::StartHideRoutine(engine::Routine routine) {
    if (hideRoutine_.running()) StopCoroutine(hideRoutine_);
    hideRoutine_ = engine::Coroutine();
    // The first step runs at once and may start the next phase, which stores itself.
    engine::Coroutine started = StartCoroutine(std::move(routine));
    // With no delay and no hide position, HideRoutine runs to its end inside StartCoroutine and
    // HiddenRoutine is already stored here. Overwriting that handle would leave the loop beyond
    // the reach of the next phase change, which is also why the old handle is cleared first.
    if (started.running() && !hideRoutine_.running()) hideRoutine_ = started;
}

// Calls during a transition or while hidden are ignored. A missing hide position is let through
// and handled in HideRoutine.
void Actor_Hide::Hide(Interactable_HidingSpot* target) {
    if (hidingState_ != HidingState::None || !target) return;
    hidingSpot_ = target;
    StartHideRoutine(HideRoutine(engine::Ref<engine::Transform>(target->hidePos())));
}

namespace {
// A delay below 0 is a data error: it is taken as none, not as a wait that never ends.
float CheckedDelay(const Interactable_HidingSpot* spot, bool entry) {
    const float seconds = spot ? (entry ? spot->entryDelay() : spot->exitDelay()) : 0.0f;
    if (seconds < 0.0f)
        engine::Log::Warning("Actor_Hide: {} {} of hiding spot \"{}\" is below 0; taken as none",
                             entry ? "_entryDelay" : "_exitDelay", seconds, spot->gameObject()->name());
    // A negative value is returned as it is; the callers wait only when it is above 0.
    return seconds;
}
}  // namespace

engine::Routine Actor_Hide::HideRoutine(engine::Ref<engine::Transform> hidePos) {
    // Set before the event and the first wait, so listeners see the transition and a second Hide
    // is refused from here on.
    hidingState_ = HidingState::Transitioning;
    startHideEvent.Invoke();
    if (const float delay = CheckedDelay(hidingSpot_.get(), true); delay > 0.0f)
        co_await engine::WaitForSeconds{delay};
    if (auto* target = hidePos.get()) {
        // The target pose is read once, after the delay; a spot that moves later is not followed
        // during the move.
        moveRoutine_ =
            StartCoroutine(MoveRoutine(target->position(), target->eulerAngles().y, target->eulerAngles().x));
        while (moveRoutine_.running())
            co_await engine::WaitNextFrame{};
    } else {
        engine::Log::Error(
            "Actor_Hide: the hiding spot has no hide position; the player hides where they stand");
    }
    // Raised while the state is still Transitioning, so an Exit called from a listener has no
    // effect.
    hiddenEvent.Invoke();
    // The button's callback holds a Ref and checks it, since the button may be pressed after this
    // behaviour is gone.
    if (auto* hud = hud_.get())
        hud->EnableContextButton(hideData.get(), [self = engine::Ref<Actor_Hide>(this)] {
            if (auto* hide = self.get()) hide->Exit();
        });
    hidingState_ = HidingState::Hidden;
    StartHideRoutine(HiddenRoutine());
}

bool Actor_Hide::MonsterEatingPlayer() const {
    // A level without a monster has nothing that eats the player.
    auto* monster = Actor_Monster::monster.get();
    auto* brain = monster ? monster->GetBehaviour<Actor_MonsterAI>() : nullptr;
    return brain && brain->currentState() == Actor_MonsterAI::MonsterState::EatingPlayer;
}

// Has no end of its own: a new phase or Cancel stops it. The position is rebuilt from the hide
// position each frame, so the lean never accumulates; an axis value of 1 settles at 0.15 along the
// spot's right, and 0 brings the player back to the middle.
engine::Routine Actor_Hide::HiddenRoutine() {
    while (true) {
        float axisX = 0.0f;
        if (auto* in = input_.get(); in && in->inputSystem_Character())
            axisX = in->inputSystem_Character()->moveAxis.axis().x;
        targetOffset_ = axisX * kLeanDistance;
        auto* spot = hidingSpot_.get();
        auto* hidePos = spot ? spot->hidePos() : nullptr;
        // While the monster eats the player nothing is written, so this loop does not pull them
        // back into the spot.
        if (hidePos && !MonsterEatingPlayer())
            if (auto* m = movement_.get())
                m->OverridePosition(hidePos->position() + hidePos->right() * currentOffset_);
        co_await engine::WaitNextFrame{};
    }
}

void Actor_Hide::Exit() {
    auto* spot = hidingSpot_.get();
    if (!spot || hidingState_ != HidingState::Hidden) return;
    if (auto* hud = hud_.get()) hud->DisableContextButton();
    auto* hidePos = spot->hidePos();
    if (auto* m = movement_.get(); m && hidePos) m->OverridePosition(hidePos->position());
    // The velocity is cleared too, or the smoothing would drift off zero again after the reset.
    currentOffset_ = targetOffset_ = offsetVelocity_ = 0.0f;
    // Fetched before spot->Exit(), so the choice cannot depend on what that call changes.
    engine::Transform* exitPos = spot->GetExitPos();
    spot->Exit();
    StartHideRoutine(ExitRoutine(engine::Ref<engine::Transform>(exitPos)));
}

engine::Routine Actor_Hide::ExitRoutine(engine::Ref<engine::Transform> exitPos) {
    // Without an exit the player walks back out to where they stood, rather than staying hidden
    // with no way out.
    glm::vec3 position = startPos_;
    float yaw = movement_ ? movement_->currentYaw() : 0.0f;
    float pitch = movement_ ? movement_->currentPitch() : 0.0f;
    if (auto* target = exitPos.get()) {
        position = target->position();
        yaw = target->eulerAngles().y;
        pitch = target->eulerAngles().x;
    } else {
        engine::Log::Error("ExitPos not set on hiding spot");
    }
    hidingState_ = HidingState::Transitioning;
    exitHideEvent.Invoke();
    if (const float delay = CheckedDelay(hidingSpot_.get(), false); delay > 0.0f)
        co_await engine::WaitForSeconds{delay};
    moveRoutine_ = StartCoroutine(MoveRoutine(position, yaw, pitch));
    while (moveRoutine_.running())
        co_await engine::WaitNextFrame{};
    hideRoutine_ = engine::Coroutine();
    // Set last: from here on Hide accepts a new spot.
    hidingState_ = HidingState::None;
}

// Blends from the current pose to the target over 1 / hideSpeed seconds: at 0.25 that is 4 s, and
// after 1 s linear curves give a quarter of the way. The final pose is what the curves yield at 1,
// so a curve ending elsewhere misses the target.
engine::Routine Actor_Hide::MoveRoutine(glm::vec3 target, float targetYaw, float targetPitch) {
    auto* m = movement_.get();
    startPos_ = actor ? actor->transform()->position() : transform()->position();
    const float startYaw = m && m->yawRotator() ? m->yawRotator()->localEulerAngles().y : 0.0f;
    const float startPitch = m && m->pitchRotator() ? m->pitchRotator()->localEulerAngles().x : 0.0f;
    if (hideSpeed <= 0.0f)
        engine::Log::Warning("Actor_Hide: hideSpeed is {}; the move is made at once", hideSpeed);
    float timer = 0.0f;
    while (timer < 1.0f) {
        // A speed of zero or less jumps straight to the end, as the timer would otherwise never
        // reach 1.
        timer = hideSpeed > 0.0f ? timer + engine::Time::deltaTime() * hideSpeed : 1.0f;
        const float t = Mathf::Clamp01(timer);
        const glm::vec3 position = glm::mix(startPos_, target, movementCurve.Evaluate(t));
        const float yaw = Mathf::LerpAngle(startYaw, targetYaw, rotationCurve.Evaluate(t));
        float pitch = Mathf::LerpAngle(startPitch, targetPitch, rotationCurve.Evaluate(t));
        // Brings the pitch into -180 to 180, so that looking slightly the other way is a small
        // negative angle: 350 becomes -10.
        pitch = Mathf::Repeat(pitch, 360.0f);
        if (pitch > 180.0f) pitch -= 360.0f;
        // Looked up again on every pass, since the movement behaviour may disappear between
        // frames.
        if (auto* mv = movement_.get()) mv->OverridePosition(position, yaw, pitch);
        co_await engine::WaitNextFrame{};
    }
    moveRoutine_ = engine::Coroutine();
}

// Works in any state, as the player can be caught without hiding. Stopping all coroutines ends the
// phase and its nested move together, and the state returns to None so that Hide is accepted
// again.
void Actor_Hide::Cancel() {
    StopAllCoroutines();
    hideRoutine_ = engine::Coroutine();
    moveRoutine_ = engine::Coroutine();
    if (auto* hud = hud_.get()) hud->DisableContextButton();
    hidingState_ = HidingState::None;
}
