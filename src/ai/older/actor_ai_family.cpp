/*
 * Drives a family member through routines that each end by choosing the next state. Spawning and
 * Scanning count down into Fleeing, which picks target after target; a vacuum amount above 0
 * switches to Vacuuming, and that leads to Collecting or back to Fleeing. Escaping leads to a
 * vent, then to Hiding, which destroys the object. The routines share _timer and steer through
 * GoTo, StartMoving and Stop, which do nothing without a path follower.
 */
#include "ai/older/actor_ai_family.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "ai/family/actor_collect_family.h"
#include "ai/house/room.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_sight.h"
#include "common/debug/hud_debug.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/render/debug_lines.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_AI_Family);

using State = Actor_AI_Base::ActorState;

namespace {
// Destroyed entries are dropped before the draw, so each live one is equally likely: of three with
// one destroyed, one of the other two is picked. Null when none is left.
engine::Transform* RandomLive(const std::vector<engine::Ref<engine::Transform>>& list) {
    std::vector<engine::Transform*> live;
    for (auto& r : list)
        if (auto* p = r.get()) live.push_back(p);
    return live.empty() ? nullptr : live[engine::Random::Range(0, static_cast<int>(live.size()))];
}
}  // namespace

void Actor_AI_Family::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_baseFleeTimeout", _baseFleeTimeout);
    a("_vacuumable", _vacuumable);
    a("_baseFleeMoveSpeed", _baseFleeMoveSpeed);
    a("_randomEscapePositions", _randomEscapePositions);
    a("_scareTriggers", _scareTriggers);
    a("roomPositions", roomPositions);
}

void Actor_AI_Family::AssignActorReferences(Actor* newActor) {
    Actor_AI_Base::AssignActorReferences(newActor);
    // May be null; State_Vacuuming then never moves on to Collecting.
    _collect = GetBehaviour<Actor_CollectFamily>();
}

void Actor_AI_Family::InitializeBehaviour(Actor* newActor) {
    Actor_AI_Base::InitializeBehaviour(newActor);
    if (_baseFleeTimeout <= 0.0f)
        engine::Log::Warning("Actor_AI_Family \"{}\": _baseFleeTimeout is {}; 1 s is used", ObjectName(),
                             _baseFleeTimeout);
    // Set before the state below starts, since State_Fleeing reads the sight in its first step.
    if (auto* s = _sight.get()) s->SetTarget(Actor_Player::player.get());
    ChangeState(_debug ? debugStartState : State::Spawning);
}

// The states advance in their own routines, so the per-frame update has only the debug line to
// add.
void Actor_AI_Family::UpdateBehaviour() {
    if (_debug) MonsterDebug();
}

void Actor_AI_Family::MonsterDebug() const {
    HUD_Debug::AddLine(fmt::format("Family Member State: {} ~ Timer: {}", StateName(currentState), _timer));
}

// A timeout of 0 would make State_Fleeing's first check enter Fleeing again at once, nesting until
// ChangeState's limit puts it off to the next frame.
float Actor_AI_Family::fleeTimeout() const {
    return _baseFleeTimeout > 0.0f ? _baseFleeTimeout : 1.0f;
}

engine::Routine Actor_AI_Family::StateRoutine(ActorState state) {
    switch (state) {
        case State::Spawning:
            return State_Spawning();
        case State::Fleeing:
            return State_Fleeing();
        case State::Escaping:
            return State_Escaping();
        case State::Hiding:
            return State_Hiding();
        case State::Vacuuming:
            return State_Vacuuming();
        case State::Scanning:
            return State_Scanning();
        case State::Collecting:
            return State_VacuumComplete();
        // ChangeState still stores and announces such a state, so entering Patrolling, for
        // example, stops the present routine and starts none.
        default:
            return {};
    }
}

float Actor_AI_Family::VacuumAmount() const {
    auto* v = _vacuumable.get();
    return v ? v->vacuumAmount() : 0.0f;
}

// The caller is not cut short by the change: its step carries on to its next wait or return.
void Actor_AI_Family::VacuumCheck() {
    if (VacuumAmount() > 0.0f) ChangeState(State::Vacuuming);
}

glm::vec3 Actor_AI_Family::PlayerPosition() const {
    Actor* player = Actor_Player::player.get();
    // With no player the actor's own position stands in, so the direction away from the player
    // comes out as zero in the callers.
    return player ? player->transform()->position() : position();
}

void Actor_AI_Family::GoTo(const glm::vec3& p) {
    if (auto* f = _pathfinding.get()) f->PathfindToPoint(p);
}
void Actor_AI_Family::StartMoving() {
    if (auto* f = _pathfinding.get()) f->BeginMoving();
}
void Actor_AI_Family::Stop() {
    if (auto* f = _pathfinding.get()) f->StopMoving();
}
// False without a path follower, so the routines then never see an arrival.
bool Actor_AI_Family::WithinDestinationRange() const {
    auto* f = _pathfinding.get();
    return f && f->withinDestinationRange;
}

Room* Actor_AI_Family::FleeRoom() {
    Room* room = GetRoom();
    return room ? room->SearchForRoom(Actor_Player::player.get(), false, true, false, Room::RoomType::Room)
                : nullptr;
}

// A missing room and a room whose patrol positions are all gone both end in the short step away
// from the player, so the caller gets a target in every case. The pick is random, so repeated
// calls can give different points of the same room.
glm::vec3 Actor_AI_Family::FleeTarget() {
    Room* room = FleeRoom();
    if (auto* p = room ? RandomLive(room->patrolPositions()) : nullptr) return p->position();
    engine::Log::Info("Actor_AI_Family \"{}\": {}; it flees from the player on the spot", ObjectName(),
                      room ? fmt::format("room \"{}\" has no patrol positions", room->id()) : "in no room");
    return VacuumFleePoint();
}

glm::vec3 Actor_AI_Family::EscapeTarget() {
    Room* room = FleeRoom();
    if (auto* p = room ? RandomLive(room->ventPositions()) : nullptr) return p->position();
    engine::Log::Info("Actor_AI_Family \"{}\": {}; it flees from the player on the spot", ObjectName(),
                      room ? fmt::format("room \"{}\" has no vent positions", room->id()) : "in no room");
    return VacuumFleePoint();
}

// Aims half a unit directly away from the player, then snaps to the mesh within 4 units. An actor
// at (3, 0, 0) with the player at (1, 0, 0) aims at (3.5, 0, 0). When the two coincide the
// direction stays zero, which avoids normalizing a zero vector, and the actor's own position is
// sampled.
glm::vec3 Actor_AI_Family::VacuumFleePoint() {
    glm::vec3 d = position() - PlayerPosition();
    d = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f);
    return GetNearestNavMeshPoint(position() + d * 0.5f, 4.0f);
}

// Tries three sources in turn: a random mesh point around a spot half a unit away from
// `targetPosition`, a patrol position of a random next room, and last VacuumFleePoint, which
// measures from the player and not from `targetPosition`. The origin that RandomPoint leaves on
// failure is overwritten in either fallback.
glm::vec3 Actor_AI_Family::CalculateFleeZone(const glm::vec3& targetPosition) {
    glm::vec3 d = position() - targetPosition;
    d = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f);
    glm::vec3 result;
    if (!RandomPoint(position() + d * 0.5f, 2.0f, result)) {
        Room* room = GetRoom();
        Room* next = room ? room->GetRandomNextRoom(Actor_Player::player.get(), true) : nullptr;
        auto* p = next ? RandomLive(next->patrolPositions()) : nullptr;
        result = p ? p->position() : VacuumFleePoint();
    } else {
        engine::DebugLines::Ray(result, {0.0f, 1.0f, 0.0f}, engine::DebugLines::kBlue, 1.0f);
    }
    if (_debug)
        HUD_Debug::AddLine(fmt::format("Slime escape position: ({}, {}, {})", result.x, result.y, result.z));
    return result;
}

engine::Routine Actor_AI_Family::State_Spawning() {
    return FleeAfter(3.3f, true);
}

engine::Routine Actor_AI_Family::FleeAfter(float seconds, bool facePlayer) {
    if (facePlayer) {
        Stop();
        // Taken once on entry: the yaw target is not updated here if the player moves during the
        // count.
        _targetLastKnownPosition = PlayerPosition();
        if (auto* f = _pathfinding.get()) f->_targetYawPosition = _targetLastKnownPosition;
    }
    _timer = seconds;
    VacuumCheck();
    // Waiting before the loop keeps the entering frame's time out of the count.
    co_await engine::WaitNextFrame{};
    for (;;) {
        _timer = engine::Mathf::MoveTowards(_timer, 0.0f, engine::Time::deltaTime());
        if (_timer <= 0.0f) {
            ChangeState(State::Fleeing);
            co_return;
        }
        VacuumCheck();
        co_await engine::WaitNextFrame{};
    }
}

// While the sense is aware of the player, the timer is refilled and a new target chosen each
// frame: with 4 s and a 0.02 s frame it stands at 3.98 after every step. Once awareness is lost it
// runs down, and at 0 Fleeing is entered afresh with a new target.
engine::Routine Actor_AI_Family::State_Fleeing() {
    _timer = fleeTimeout();
    _targetLastKnownPosition = PlayerPosition();
    Stop();
    GoTo(FleeTarget());
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            ChangeState(State::Fleeing);
            co_return;
        }
        VacuumCheck();
        if (auto* s = _sight.get(); s && s->awareOfTarget) {
            _targetLastKnownPosition = s->targetLastPositon;
            _timer = fleeTimeout();
            GoTo(FleeTarget());
        } else if (_debug) {
            HUD_Debug::AddLine("Family Member: Out of Sight Range");
        }
        CountDown();
        // Arrival does not end the state; the actor sets off for another target at once.
        if (WithinDestinationRange()) {
            if (_debug) engine::Log::Info("Family Member Destination Reached, Calculating New Path");
            Stop();
            GoTo(FleeTarget());
            StartMoving();
        }
        co_await engine::WaitNextFrame{};
    }
}

// Nothing counts _timer down here, so only sight, the vacuum or arrival ends the escape. The three
// checks do not return, so when several hold in one step the last one decides: arrival outranks
// the vacuum, and the vacuum outranks sight.
engine::Routine Actor_AI_Family::State_Escaping() {
    _timer = 100.0f;
    GoTo(EscapeTarget());
    StartMoving();
    for (;;) {
        if (auto* s = _sight.get(); s && s->awareOfTarget) ChangeState(State::Fleeing);
        VacuumCheck();
        if (WithinDestinationRange()) {
            Stop();
            // Raised before the change to Hiding, so listeners hear of the escape before the new
            // state.
            ventEscapeEvent.Invoke();
            ChangeState(State::Hiding);
        }
        co_await engine::WaitNextFrame{};
    }
}

// The object is destroyed only if the state lasts the full 2 s: a change during the wait stops
// this routine before it gets there.
engine::Routine Actor_AI_Family::State_Hiding() {
    Stop();
    co_await engine::WaitForSeconds{2.0f};
    engine::Log::Info("Slime Fam Hiding");
    engine::Object::Destroy(gameObject());
}

engine::Routine Actor_AI_Family::State_Scanning() {
    // Neither stops nor turns the actor, so a path already being followed goes on during the half
    // second.
    return FleeAfter(0.5f, false);
}

engine::Routine Actor_AI_Family::State_Vacuuming() {
    _timer = 2.0f;
    Stop();
    GoTo(VacuumFleePoint());
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            ChangeState(State::Fleeing);
            co_return;
        }
        // Tested before the vacuum amount, so collection wins even while the amount is still above
        // 0.
        if (auto* c = _collect.get(); c && c->isCollecting) {
            Stop();
            ChangeState(State::Collecting);
        } else if (VacuumAmount() > 0.0f) {
            GoTo(VacuumFleePoint());
            glm::vec3 away = position() - PlayerPosition();
            // Flattened so the actor turns level, with its back to the player: from (3, 1, 0) with
            // the player at (1, 0, 0) it faces (4, 1, 0). With the player directly above or below,
            // the last yaw target stays.
            away.y = 0.0f;
            if (glm::length(away) > 1e-6f)
                if (auto* f = _pathfinding.get()) f->_targetYawPosition = position() + glm::normalize(away);
            _timer = 2.0f;
        } else {
            ChangeState(State::Fleeing);
        }
        CountDown();
        co_await engine::WaitNextFrame{};
    }
}

// Chooses no next state, so the actor stands still in Collecting with no routine running until
// something else changes its state.
engine::Routine Actor_AI_Family::State_VacuumComplete() {
    Stop();
    co_await engine::WaitNextFrame{};
}
