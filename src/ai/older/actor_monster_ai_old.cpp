/*
 * Runs the older monster as a set of states, each a coroutine that StateRoutine hands out. Spawn,
 * hide, catch and stuck events request states from outside; inside the loops PatrolSensorCheck and
 * PursuitSensorCheck request Eating or Pursuing, and an expired _timer or an arrival moves on to
 * the next state. Speeds and durations are read from the current phase's data, without which
 * ChangeState enters nothing. _targetLastKnownPosition can carry a goal from the code that
 * requests a state to the routine that walks there.
 */
#include "ai/older/actor_monster_ai_old.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_hide.h"
#include "ai/house/room.h"
#include "ai/older/actor_catch.h"
#include "ai/older/actor_eat_cupcake.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_sight.h"
#include "ai/older/actor_transformation.h"
#include "ai/older/monster_phase_data.h"
#include "common/debug/hud_debug.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "world/interactables/interactable_cupcake.h"

ENGINE_REGISTER_TYPE(Actor_MonsterAIOld);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using State = Actor_AI_Base::ActorState;

namespace {
// Picks among the references that still resolve, or returns null when none do. Range has to leave
// out its upper bound, since an index of size() would read past the end.
template <class T>
T* RandomEntry(const std::vector<engine::Ref<T>>& list) {
    std::vector<T*> live;
    for (auto& r : list)
        if (auto* p = r.get()) live.push_back(p);
    if (live.empty()) return nullptr;
    return live[engine::Random::Range(0, static_cast<int>(live.size()))];
}
}  // namespace

void Actor_MonsterAIOld::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_spawnLocation", _spawnLocation);
    a("_hidingPosition", _hidingPosition);
    a("_monsterPhaseData", _monsterPhaseData);
    a("_randomPatrolPositions", _randomPatrolPositions);
    a("_scareTriggers", _scareTriggers);
    a("_hideTriggers", _hideTriggers);
    a("_basePatrolDuration", _basePatrolDuration);
    a("_basePatrolMoveSpeed", _basePatrolMoveSpeed);
    a("_patrolChangeRoomProbability", _patrolChangeRoomProbability);
    a("_basePursuitTimeout", _basePursuitTimeout);
    a("_basePursuitMoveSpeed", _basePursuitMoveSpeed);
    a("_baseScanningDuration", _baseScanningDuration);
    a("_baseScanningMoveSpeed", _baseScanningMoveSpeed);
    a("_scanningContinueProbability", _scanningContinueProbability);
    a("_baseInvestigatingDuration", _baseInvestigatingDuration);
    a("_baseInvestigationMoveSpeed", _baseInvestigationMoveSpeed);
    a("_investigatingContinueProbability", _investigatingContinueProbability);
}

// The index counts only the entries that resolve, so an empty slot shifts the phases after it down
// by one. It is clamped at both ends: with 3 live phases, index -1 gives 0 and index 5 gives 2.
// The result is null only when no entry resolves, and callers have to test for that.
MonsterPhaseData* Actor_MonsterAIOld::currentMonsterPhaseData() const {
    std::vector<MonsterPhaseData*> live;
    for (auto& r : _monsterPhaseData)
        if (auto* p = r.get()) live.push_back(p);
    if (live.empty()) return nullptr;
    int index = std::max(monsterPhaseIndex, 0);
    if (index >= static_cast<int>(live.size())) {
        if (_loggedPhaseIndex != monsterPhaseIndex) {
            engine::Log::Warning(
                "Actor_MonsterAIOld \"{}\": phase index {} past its {} phases; the last one is used",
                ObjectName(), monsterPhaseIndex, live.size());
            const_cast<Actor_MonsterAIOld*>(this)->_loggedPhaseIndex = monsterPhaseIndex;
        }
        index = static_cast<int>(live.size()) - 1;
    }
    return live[index];
}

void Actor_MonsterAIOld::AssignActorReferences(Actor* newActor) {
    Actor_AI_Base::AssignActorReferences(newActor);
    _catch = GetBehaviour<Actor_Catch>();
    _cupcake = GetBehaviour<Actor_EatCupcake>();
    _transform = GetBehaviour<Actor_Transformation>();
    Actor* player = Actor_Player::player.get();
    _playerHide = player ? player->GetBehaviour<Actor_Hide>() : nullptr;
    if (auto* db = GameEventDatabase::instance(); db && db->playerCaughtEvent)
        GameEventManager::AddListener(db->playerCaughtEvent.get(), this,
                                      &Actor_MonsterAIOld::PlayerCaughtReceived);
    MonsterSpawning::monsterSpawnEvent().AddListener(this, &Actor_MonsterAIOld::SpawnMonsterReceived);
    MonsterSpawning::monsterHideEvent().AddListener(this, &Actor_MonsterAIOld::HideMonsterReceived);
    // The transformation and the path follower are optional; without them no phase change or stuck
    // report arrives.
    if (auto* t = _transform.get())
        t->changeMonsterPhaseEvent.AddListener(this, &Actor_MonsterAIOld::ChangeMonsterPhaseReceived);
    if (auto* p = _pathfinding.get())
        p->noMovementEvent.AddListener(this, &Actor_MonsterAIOld::NoMovementReceived);
}

void Actor_MonsterAIOld::InitializeBehaviour(Actor* newActor) {
    Actor_AI_Base::InitializeBehaviour(newActor);
    if (auto* spawn = _spawnLocation.get()) TeleportToPosition(*spawn);
    if (auto* s = _sight.get()) s->SetTarget(Actor_Player::player.get());
    // Outside debug mode this method picks no state: the hide triggers run, and a spawn event
    // later sets the monster going.
    if (_debug)
        ChangeState(debugStartState);
    else
        RunTriggers(_hideTriggers);
}

void Actor_MonsterAIOld::UpdateBehaviour() {
    Actor_AI_Base::UpdateBehaviour();
    if (_debug) MonsterDebug();
}

void Actor_MonsterAIOld::MonsterDebug() const {
    HUD_Debug::AddLine(fmt::format("Monster Phase: {}; State: {} ~ Timer: {}", monsterPhaseIndex,
                                   StateName(currentState), _timer));
}

void Actor_MonsterAIOld::ChangeState(ActorState newState) {
    // The routines take their speeds, times and distances from the phase data, so without it the
    // monster stays in the state it has. The warning is given once, for the first state refused.
    if (!currentMonsterPhaseData()) {
        if (!_loggedNoPhaseData)
            engine::Log::Warning("Actor_MonsterAIOld \"{}\": no _monsterPhaseData; {} is not entered",
                                 ObjectName(), StateName(newState));
        _loggedNoPhaseData = true;
        return;
    }
    Actor_AI_Base::ChangeState(newState);
}

engine::Routine Actor_MonsterAIOld::StateRoutine(ActorState state) {
    switch (state) {
        case State::Spawning:
            return State_Spawning();
        case State::Approaching:
            return State_Approaching();
        case State::Hiding:
            return State_Hiding();
        case State::Pursuing:
            return State_Pursuing();
        case State::Eating:
            return State_Eating();
        case State::Catching:
            return State_Catching();
        case State::Scanning:
            return State_Scanning();
        case State::Investigating:
            return State_Investigating();
        case State::Patrolling:
            return State_Patrolling();
        case State::Retreating:
            return State_Retreating();
        case State::Wandering:
            return State_Wandering();
        // The shared ActorState also holds states used by other creatures, such as Fleeing; those
        // get an empty routine here.
        default:
            return {};
    }
}

// Event handlers.

void Actor_MonsterAIOld::SpawnMonsterReceived(MonsterSpawning::SpawnType type) {
    // An object spawn first stands facing the player, a noise spawn sets out for the player almost
    // at once, and an automatic one roams between patrol positions.
    switch (type) {
        case MonsterSpawning::SpawnType::Object:
            ChangeState(State::Spawning);
            break;
        case MonsterSpawning::SpawnType::Noise:
            ChangeState(State::Approaching);
            break;
        case MonsterSpawning::SpawnType::Auto:
            ChangeState(State::Wandering);
            break;
    }
}

void Actor_MonsterAIOld::HideMonsterReceived() {
    // The test keeps a repeated hide event from restarting a routine that is already hiding.
    if (currentState != State::Hiding) ChangeState(State::Hiding);
}

void Actor_MonsterAIOld::PlayerCaughtReceived(const GameEventInfo&) {
    // Actor_Catch does not request Catching itself: its triggers have to raise the player-caught
    // event for this state to follow a catch.
    ChangeState(State::Catching);
}

void Actor_MonsterAIOld::ChangeMonsterPhaseReceived(int newPhaseIndex) {
    // Only the index changes. A speed or timer that the running state has already read stays in
    // force until the state reads the phase data again.
    monsterPhaseIndex = newPhaseIndex;
}

void Actor_MonsterAIOld::NoMovementReceived() {
    // Requests the state it is already in, so that the routine starts over with a fresh path. An
    // early return for an unchanged state in ChangeState would break this, and Scanning's choice
    // to scan again as well.
    ChangeState(currentState);
}

// Sensors.

void Actor_MonsterAIOld::PatrolSensorCheck() {
    auto* cupcake = _cupcake.get();
    // A cupcake outranks the player: with both noticed, the monster goes for the bait.
    // inRangeOfCupcake being true means that trackedCupcake resolves, which the dereference below
    // relies on.
    if (cupcake && cupcake->inRangeOfCupcake()) {
        Stop();
        _targetLastKnownPosition = cupcake->trackedCupcake.get()->transform()->position();
        ChangeState(State::Eating);
    } else if (auto* s = _sight.get(); s && s->awareOfTarget) {
        _targetLastKnownPosition = PlayerPosition();
        ChangeState(State::Pursuing);
    }
}

void Actor_MonsterAIOld::PursuitSensorCheck() {
    auto* cupcake = _cupcake.get();
    if (cupcake && cupcake->inRangeOfCupcake()) {
        Stop();
        ChangeState(State::Eating);
    } else if (auto* s = _sight.get(); s && s->awareOfTarget) {
        _targetLastKnownPosition = s->targetLastPositon;
        // Each frame of awareness refills the timer, so the pursuit times out only after the
        // target has gone unnoticed for a whole pursuitTimeout without a break.
        if (auto* d = currentMonsterPhaseData()) _timer = d->pursuitTimeout;
    } else {
        if (_debug) HUD_Debug::AddLine("Out of Sight Range");
        CountDown();
    }
    _targetLastKnownPosition = PlayerPosition();
    GoTo(_targetLastKnownPosition);
}

// Positions.

glm::vec3 Actor_MonsterAIOld::PlayerPosition() const {
    Actor* player = Actor_Player::player.get();
    // With no player the monster's own position stands in, so a walk to the player ends where it
    // starts.
    return player ? player->transform()->position() : position();
}

glm::vec3 Actor_MonsterAIOld::PatrolPositionIn(Room* room, const char* state) {
    // Tries the room's own positions, then _randomPatrolPositions, and at last the place where the
    // monster stands. A null room is allowed and goes straight to the second choice.
    if (room)
        if (auto* p = RandomEntry(room->patrolPositions())) return p->position();
    if (auto* random = RandomEntry(_randomPatrolPositions)) {
        engine::Log::Info("Actor_MonsterAIOld \"{}\": {}: {}; a random patrol position is used", ObjectName(),
                          state,
                          room ? fmt::format("room \"{}\" has no patrol positions", room->id())
                               : std::string("in no room"));
        return random->position;
    }
    engine::Log::Warning("Actor_MonsterAIOld \"{}\": {}: no patrol position anywhere; it stays where it is",
                         ObjectName(), state);
    return position();
}

glm::vec3 Actor_MonsterAIOld::GetNewPatrolPosition() {
    Room* room = GetRoom();
    Room* next =
        room ? room->SearchForRoom(Actor_Player::player.get(), false, false, true, Room::RoomType::Room)
             : nullptr;
    return PatrolPositionIn(next, "Patrolling");
}

// Goes through four choices in order: a vent in the room found by type, a vent in the room found
// by the second search, the hiding position, and the spot the monster stands on. With no current
// room both vent searches are skipped.
glm::vec3 Actor_MonsterAIOld::RetreatPosition() {
    Actor* player = Actor_Player::player.get();
    if (Room* room = GetRoom()) {
        Room* found = room->SearchForRoom(player, false, true, true, Room::RoomType::Room);
        if (found)
            if (auto* vent = RandomEntry(found->ventPositions())) return vent->position();
        // The type test alone decided; look again for the nearest room with vents.
        Room* withVents = room->SearchForRoom(player, false, true, false, Room::RoomType::Room);
        if (withVents)
            if (auto* vent = RandomEntry(withVents->ventPositions())) {
                engine::Log::Info(
                    "Actor_MonsterAIOld \"{}\": Retreating: room \"{}\" has no vents; \"{}\" is used",
                    ObjectName(), found ? found->id() : std::string("none"), withVents->id());
                return vent->position();
            }
    }
    engine::Log::Info(
        "Actor_MonsterAIOld \"{}\": Retreating: no room with vents; the hiding position is used",
        ObjectName());
    return _hidingPosition ? _hidingPosition->position : position();
}

void Actor_MonsterAIOld::RunTriggers(const Triggers& triggers) {
    if (!triggers.empty()) GameEventManager::Execute(triggers);
}

// Path follower.

void Actor_MonsterAIOld::GoTo(const glm::vec3& p) {
    // These helpers do nothing without a path follower, and WithinDestinationRange then stays
    // false, so a walking state can end only by its timer, its sensors or an event.
    if (auto* f = _pathfinding.get()) f->PathfindToPoint(p);
}
void Actor_MonsterAIOld::StartMoving() {
    if (auto* f = _pathfinding.get()) f->BeginMoving();
}
void Actor_MonsterAIOld::Stop() {
    if (auto* f = _pathfinding.get()) f->StopMoving();
}
void Actor_MonsterAIOld::SetSpeed(float speed) {
    if (auto* f = _pathfinding.get()) f->_moveSpeed = speed;
}
void Actor_MonsterAIOld::SetYawTarget(const glm::vec3& p) {
    if (auto* f = _pathfinding.get()) f->_targetYawPosition = p;
}
bool Actor_MonsterAIOld::WithinDestinationRange() const {
    auto* f = _pathfinding.get();
    return f && f->withinDestinationRange;
}
float Actor_MonsterAIOld::Roll() const {
    // _roll, when set, replaces the random number, so the choices between states can be made
    // repeatable.
    return _roll ? _roll() : engine::Random::value();
}

// States. To count down is to move `_timer` toward -1; each frame's steps end with a frame's wait.

engine::Routine Actor_MonsterAIOld::State_Spawning() {
    Stop();
    _targetLastKnownPosition = PlayerPosition();
    SetYawTarget(_targetLastKnownPosition);
    auto* d = currentMonsterPhaseData();
    co_await engine::WaitForSeconds{d ? d->spawnDuration : 0.0f};
    ChangeState(State::Approaching);
}

engine::Routine Actor_MonsterAIOld::State_Approaching() {
    co_await engine::WaitForSeconds{0.1f};
    _targetLastKnownPosition = PlayerPosition();
    // Upper limit for the walk: if the monster has neither arrived nor noticed anything by then,
    // it gives up and patrols. The goal is the player's position at the start and is not updated
    // on the way.
    _timer = 30.0f;
    if (auto* d = currentMonsterPhaseData()) SetSpeed(d->investigationMoveSpeed);
    GoTo(_targetLastKnownPosition);
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            ChangeState(State::Patrolling);
            co_return;
        }
        PatrolSensorCheck();
        if (WithinDestinationRange()) {
            Stop();
            ChangeState(State::Scanning);
        }
        CountDown();
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Pursuing() {
    co_await engine::WaitForSeconds{0.1f};
    if (auto* d = currentMonsterPhaseData()) {
        _timer = d->pursuitTimeout;
        SetSpeed(d->pursuitMoveSpeed);
    }
    // The first goal is the position left by the sensor check that requested the pursuit;
    // PursuitSensorCheck sets a new one every frame from then on.
    GoTo(_targetLastKnownPosition);
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            ChangeState(State::Scanning);
            co_return;
        }
        PursuitSensorCheck();
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Catching() {
    Stop();
    RunTriggers(_scareTriggers);
    catchEvent.Invoke();
    auto* d = currentMonsterPhaseData();
    co_await engine::WaitForSeconds{d ? d->catchingDuration : 0.0f};
    // No state is requested after this, so the monster remains in Catching until an event asks for
    // another one.
    RunTriggers(_hideTriggers);
}

engine::Routine Actor_MonsterAIOld::State_Eating() {
    // The cupcake can vanish during any co_await, so it is looked up afresh after each wait
    // instead of keeping a pointer.
    auto tracked = [this]() -> Interactable_Cupcake* {
        auto* eat = _cupcake.get();
        return eat ? eat->trackedCupcake.get() : nullptr;
    };
    if (!tracked()) {
        engine::Log::Info("Actor_MonsterAIOld \"{}\": Eating without a cupcake; scanning instead",
                          ObjectName());
        ChangeState(State::Scanning);
        co_return;
    }
    if (auto* d = currentMonsterPhaseData()) SetSpeed(d->patrolMoveSpeed);
    // A cupcake may lie off the navigation mesh, on a table for example, so the walk goes to a
    // mesh point near it.
    _targetLastKnownPosition = GetNearestNavMeshPoint(tracked()->transform()->position(), 4.0f);
    GoTo(_targetLastKnownPosition);
    StartMoving();
    bool inRange = false;
    while (!inRange) {
        Interactable_Cupcake* cupcake = tracked();
        if (!cupcake) {
            ChangeState(State::Scanning);
            co_return;
        }
        const glm::vec3 at = cupcake->transform()->position();
        _targetLastKnownPosition = GetNearestNavMeshPoint(at, 4.0f);
        GoTo(_targetLastKnownPosition);
        // Measured to the cupcake itself and not to the mesh point walked to, so
        // cupcakeInhaleDistance has to be larger than the gap between the two, or the monster
        // stands there without eating.
        const float distance = glm::distance(position(), at);
        if (actor && actor->_debug) HUD_Debug::AddLine(fmt::format("Distance from cupcake: {}", distance));
        auto* d = currentMonsterPhaseData();
        if (d && distance < d->cupcakeInhaleDistance) {
            engine::Log::Info("In cupcake range");
            inRange = true;
        }
        co_await engine::WaitNextFrame{};
    }
    engine::Log::Info("In Cupcake Inhale Range");
    Stop();
    if (auto* cupcake = tracked()) SetYawTarget(cupcake->transform()->position());
    engine::Log::Info("Rotate towards cupcake");
    co_await engine::WaitForSeconds{0.1f};
    // Starts the inhaling in Actor_EatCupcake, which runs beside this routine.
    cupcakeReachedEvent.Invoke();
    auto* d = currentMonsterPhaseData();
    // This wait is not tied to the inhaling. With eatingDuration 3 and _inhaleTime 1 the monster
    // stands about two seconds longer; with eatingDuration shorter than _inhaleTime it would start
    // scanning while the cupcake is still tracked, and PatrolSensorCheck would send it back to
    // Eating.
    _timer = d ? d->eatingDuration : 0.0f;
    while (_timer > 0.0f) {
        CountDown();
        co_await engine::WaitNextFrame{};
    }
    ChangeState(State::Scanning);
}

engine::Routine Actor_MonsterAIOld::State_Scanning() {
    co_await engine::WaitNextFrame{};
    Stop();
    if (auto* d = currentMonsterPhaseData()) _timer = d->scanningDuration;
    _targetLastKnownPosition = PatrolPositionIn(GetRoom(), "Scanning");
    GoTo(_targetLastKnownPosition);
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            ChangeState(State::Patrolling);
            co_return;
        }
        PatrolSensorCheck();
        if (WithinDestinationRange()) {
            Stop();
            auto* d = currentMonsterPhaseData();
            const float p = d ? d->investigatingContinueProbability : 0.0f;
            // With a probability of 0.3, a roll of 0.25 scans again and a roll of 0.6 goes
            // patrolling.
            ChangeState(Roll() <= p ? State::Scanning : State::Patrolling);
        }
        CountDown();
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Investigating() {
    Stop();
    // A quarter of a second for the turn towards the last known position. The sensors are read
    // only in this first loop; the walk that follows ends by arrival or time.
    _timer = 0.25f;
    SetYawTarget(_targetLastKnownPosition);
    while (_timer > 0.0f) {
        PatrolSensorCheck();
        CountDown();
        co_await engine::WaitNextFrame{};
    }
    // The walk after the turn lasts the phase's investigating time.
    if (auto* d = currentMonsterPhaseData()) _timer = d->investigatingDuration;
    GoTo(_targetLastKnownPosition);
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            ChangeState(State::Patrolling);
            co_return;
        }
        if (WithinDestinationRange()) {
            auto* d = currentMonsterPhaseData();
            const float p = d ? d->investigatingContinueProbability : 0.0f;
            ChangeState(Roll() < p ? State::Scanning : State::Patrolling);
        }
        CountDown();
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Patrolling() {
    if (auto* d = currentMonsterPhaseData()) _timer = d->patrolDuration;
    glm::vec3 target = GetNewPatrolPosition();
    Stop();
    if (auto* d = currentMonsterPhaseData()) SetSpeed(d->patrolMoveSpeed);
    GoTo(target);
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            Stop();
            engine::Log::Info("Leaving Patrolling state for retreating");
            ChangeState(State::Retreating);
            co_return;
        }
        PatrolSensorCheck();
        CountDown();
        if (WithinDestinationRange()) {
            Stop();
            // Neither the timer nor the sensor check runs during this pause, so each arrival
            // lengthens the patrol by half a second: four arrivals add two seconds to
            // patrolDuration.
            co_await engine::WaitForSeconds{0.5f};
            GoTo(GetNewPatrolPosition());
            StartMoving();
        }
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Retreating() {
    engine::Log::Info("Entering Retreating state");
    Stop();
    _timer = 100.0f;
    // Kept for the whole state, so the vent event reports the same spot the monster walked to,
    // although RetreatPosition picks at random.
    const glm::vec3 retreat = RetreatPosition();
    GoTo(retreat);
    StartMoving();
    for (;;) {
        PatrolSensorCheck();
        if (WithinDestinationRange()) {
            Stop();
            ventEscapeEvent.Invoke(retreat);
            auto* d = currentMonsterPhaseData();
            // The wait leaves time for the escape before the hide triggers run. No state is
            // requested here after that: Hiding is entered through HideMonsterReceived.
            co_await engine::WaitForSeconds{d ? d->escapeDuration : 0.0f};
            RunTriggers(_hideTriggers);
            MonsterSpawning::HideMonster();
        }
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Wandering() {
    co_await engine::WaitForSeconds{0.1f};
    Stop();
    if (auto* d = currentMonsterPhaseData()) _timer = d->wanderingDuration;
    // The room is fixed on entry and pick searches from it each time, whereas GetNewPatrolPosition
    // starts from the room the monster is in by then.
    _wanderRoom = GetRoom();
    auto pick = [this]() {
        Room* room = _wanderRoom.get();
        Room* next =
            room ? room->SearchForRoom(Actor_Player::player.get(), false, false, true, Room::RoomType::Room)
                 : nullptr;
        return PatrolPositionIn(next, "Wandering");
    };
    _targetLastKnownPosition = pick();
    GoTo(_targetLastKnownPosition);
    StartMoving();
    for (;;) {
        if (_timer <= 0.0f) {
            engine::Log::Info("Leaving wandering state; entering retreating state");
            ChangeState(State::Retreating);
            co_return;
        }
        PatrolSensorCheck();
        if (WithinDestinationRange()) {
            // Takes the next goal without stopping, unlike Patrolling, which pauses at every
            // arrival.
            _targetLastKnownPosition = pick();
            GoTo(_targetLastKnownPosition);
        }
        CountDown();
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine Actor_MonsterAIOld::State_Hiding() {
    Stop();
    // Has no exit of its own; a spawn event or another outside request has to end it.
    for (;;)
        co_await engine::WaitNextFrame{};
}
