/*
 * Runs the monster's brain as a state machine over a navigation agent. The agent is detached from
 * the body; each active frame MoveBody draws the body after it, turns and scales it, and RunState
 * then counts timers down and picks the next state. ChangeState stores the new state, runs its
 * entry steps and raises the change event. Noise, the end of a catch, a cinematic and a wake call
 * come in through listeners. Vents are taken from RoomNetwork and patrol points from
 * MonsterPatrolling.
 */
#include "ai/monster/actor_monster_ai.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_cinematic.h"
#include "ai/house/monster_patrolling.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/monster_math.h"
#include "ai/monster/monster_phase_data2.h"
#include "ai/navigation/creature_emergence.h"
#include "ai/navigation/noise.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_mesh_agent.h"
#include "systems/difficulty/difficulty.h"
#include "world/module_objects/vacuumable_quarb.h"

ENGINE_REGISTER_TYPE(Actor_MonsterAI);

using engine::Mathf;
using engine::Vec;
using MS = Actor_MonsterAI::MonsterState;
using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
Orvak::Common::Utility::SecureEvent<> g_ateCupcakeEvent;
Actor_MonsterAI::Links g_links;
// The monster draws from a stream of its own, seeded by the run's seed: its draws never shift
// those of the level, so a seeded run keeps its layout and codes whatever the monster does.
std::mt19937 g_rng;
bool g_rngSeeded = false;
// The event and links are static and outlive a monster, so listeners and links are dropped here.
// Clearing the seeded flag makes the next draw seed the stream again.
const engine::StaticResetRegistrar g_reset("Actor_MonsterAI", [] {
    g_ateCupcakeEvent.RemoveAllListeners();
    g_links = {};
    g_rngSeeded = false;
});

// Seeds at the first draw instead of at static start-up, when there may be no engine to ask for a
// seed. With a given seed the stream starts over from its beginning after a reset; otherwise
// random_device picks a new one.
std::mt19937& Rng() {
    if (!g_rngSeeded) {
        const bool given = engine::Engine::HasCurrent() && engine::Engine::Current().config().seedGiven;
        g_rng.seed(given ? engine::Engine::Current().config().seed : std::random_device{}());
        g_rngSeeded = true;
    }
    return g_rng;
}
// In [min, max].
float RandomRange(float a, float b) {
    // The bounds may come in either order. The distribution leaves out its upper bound, so that
    // bound is raised by one float step to let the larger value be drawn too.
    return std::uniform_real_distribution<float>(std::min(a, b),
                                                 std::nextafter(std::max(a, b), INFINITY))(Rng());
}
// In [min, max).
int RandomInt(int min, int max) {
    // An empty range gives min, because the distribution needs a lower bound no higher than its
    // upper one. RandomInt(30, 60) gives 30 to 59.
    return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(Rng());
}

constexpr float kPositionSmoothing = 0.1f;
constexpr float kAngleSmoothing = 0.25f;
constexpr float kVentReach = 1.0f;
constexpr float kAppearDistance = 16.0f;
constexpr float kAppearVerticalScale = 7.5f;
constexpr float kLookAroundTime = 4.0f;
constexpr float kLookAroundChance = 0.2f;
constexpr float kEatingPull = 10.0f;
constexpr float kVentPull = 8.0f;
constexpr float kEatingStandOff = 1.5f;
constexpr float kCinematic4Hide = 300.0f;
constexpr float kMeshSearchRadius = 20.0f;

// Where a walk to a hiding vent ends: the vent, or the end of a path that stops short of it (a
// vent beside the mesh).
glm::vec3 VentGoal(const engine::NavMeshAgent& agent, const glm::vec3& vent) {
    // With a reach of 1, a path ending 1.5 from the vent makes its last corner the goal, while one
    // ending 0.5 away keeps the vent. An agent without a path also gets the vent.
    const auto corners = agent.path().corners();
    return !corners.empty() && glm::distance(corners.back(), vent) > kVentReach ? corners.back() : vent;
}

using monster_math::FlatDirection;
using monster_math::HeadingTo;
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_MonsterAI::ateCupcakeEvent() {
    return g_ateCupcakeEvent;
}

Actor_MonsterAI::Links& Actor_MonsterAI::links() {
    return g_links;
}

const char* Actor_MonsterAI::StateName(MonsterState state) {
    // Indexed by the enum's value, so the order here must follow the enum, and the bound of 14
    // below must match the number of names.
    static constexpr const char* kNames[] = {
        "Hidden",       "SpawningFromObject", "PatrollingToPoint", "LookingAround",   "SawPlayer",
        "Charging",     "GoingToSound",       "EatingPlayer",      "GoingForCupcake", "EatingCupcake",
        "CupcakeDazed", "MovingToVent",       "EnteringVent",      "ExitingVent"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 14 ? kNames[i] : "Unknown";
}

// A curve without keys counts as a straight line, so an unset curve still gives steady motion.
float Actor_MonsterAI::EvaluateCurve(const engine::AnimationCurve& curve, float t) {
    return curve.length() == 0 ? t : curve.Evaluate(t);
}

// Timers count down, so this is the share already elapsed: length 2 with 0.5 left gives 0.75. A
// timer that has run just below zero gives slightly more than 1. A length of zero or less counts
// as finished, which also avoids the division.
float Actor_MonsterAI::Progress(float length, float timer) {
    if (!(length > 0.0f)) return 1.0f;
    return (length - timer) / length;
}

// --- wiring ---------------------------------------------------------------------------------

void Actor_MonsterAI::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _monster = GetBehaviour<Actor_Monster>();
    if (_monster)
        _monster->changeMonsterPhaseEvent.AddListener(this, &Actor_MonsterAI::ChangeMonsterPhaseReceived);
    // Both lookups need the player to be published already; without one, the catch's end and the
    // cinematic are not heard.
    if (Actor* p = Actor_Player::player.get())
        if (auto* caught = p->GetBehaviour<Actor_Caught>())
            caught->playerCaughtEndEvent.AddListener(this, &Actor_MonsterAI::PlayerCaughtEndReceived);
    if (Actor* p = Actor_Player::player.get())
        if (auto* cinematic = p->GetBehaviour<Actor_Cinematic>())
            cinematic->startCinematic4Event.AddListener(this, &Actor_MonsterAI::StartCinematic4Received);
    if (auto* db = GameEventDatabase::instance(); db && db->exitStartingRoomEvent)
        GameEventManager::AddListener(db->exitStartingRoomEvent.get(), this,
                                      &Actor_MonsterAI::ExitStartingRoomReceived);
    // These events are reached through static calls and are not tied to this monster, so
    // TerminateBehaviour takes the listeners off again.
    Noise::noiseEvent().AddListener(this, &Actor_MonsterAI::NoiseReceived);
    Noise::wakeMonsterEvent().AddListener(this, &Actor_MonsterAI::WakeMonsterReceived);
}

void Actor_MonsterAI::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    // Entering Hidden draws the first hide time, from _initialHideLength when there is a phase.
    ChangeState(MS::Hidden);
    _currentPath = engine::NavMeshPath();
    // Detached with its place in the world kept. The body follows the agent, so an agent that was
    // still the body's child would be carried along by its own follower.
    if (auto* agent = _navMeshAgent.get()) agent->transform()->SetParent(nullptr, true);
    // Both angles start equal, so the first frame does not turn the body.
    _currentAngle = _targetAngle = transform()->eulerAngles().y;
}

void Actor_MonsterAI::TerminateBehaviour() {
    Super::TerminateBehaviour();
    // The agent has no parent since InitializeBehaviour, so it would not go away with the body.
    if (auto* agent = _navMeshAgent.get()) engine::Object::Destroy(agent->gameObject());
    Noise::noiseEvent().RemoveListener(this, &Actor_MonsterAI::NoiseReceived);
    Noise::wakeMonsterEvent().RemoveListener(this, &Actor_MonsterAI::WakeMonsterReceived);
}

// --- helpers --------------------------------------------------------------------------------

MonsterPhaseData2* Actor_MonsterAI::phase() const {
    return _monster ? _monster->currentMonsterPhase() : nullptr;
}

Actor* Actor_MonsterAI::player() const {
    return Actor_Player::player.get();
}

glm::vec3 Actor_MonsterAI::position() const {
    return transform()->position();
}

glm::vec3 Actor_MonsterAI::agentPosition() const {
    auto* agent = _navMeshAgent.get();
    // Takes the agent's base offset off its height to get the point it stands on. Without an agent
    // the body's position serves.
    return agent ? agent->transform()->position() - glm::vec3(0.0f, agent->baseOffset(), 0.0f) : position();
}

glm::vec3 Actor_MonsterAI::bodyForward() const {
    return _mesh ? _mesh->forward() : transform()->forward();
}

bool Actor_MonsterAI::BeingVacuumed() const {
    return _vacuumable && _vacuumable->beingVacuumed();
}

// A path that stops short counts as a failure, so the pickers below prefer targets that can be
// walked to in full.
bool Actor_MonsterAI::PathComplete(const glm::vec3& from, const glm::vec3& to) const {
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(from, to, engine::NavMesh::kAllAreas, path);
    return path.status() == engine::NavMeshPathStatus::PathComplete;
}

bool Actor_MonsterAI::Arrived() const {
    auto* agent = _navMeshAgent.get();
    // With no agent there is nothing to wait for, so a patrol moves on instead of hanging.
    if (!agent) return true;
    // A path being crossed on a link has not arrived, whatever its remaining corners say.
    if (agent->isOnOffMeshLink()) return false;
    return agent->remainingDistance() <= agent->stoppingDistance();
}

void Actor_MonsterAI::SendAgentTo(const glm::vec3& target) {
    if (auto* agent = _navMeshAgent.get()) agent->SetDestination(target);
}

void Actor_MonsterAI::ClearPath() {
    if (auto* agent = _navMeshAgent.get()) agent->ResetPath();
}

void Actor_MonsterAI::PullAgentTo(const glm::vec3& target) {
    if (auto* agent = _navMeshAgent.get()) agent->Pull(target);
}

// The point is written just on success; on failure the caller's value is untouched.
bool Actor_MonsterAI::NearestMeshPoint(const glm::vec3& around, float radius, glm::vec3& point) const {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(around, hit, radius)) return false;
    point = hit.position;
    return true;
}

// --- the gate -------------------------------------------------------------------------------

bool Actor_MonsterAI::UpdateAIActive() const {
    if (_cinematic4Initiated || GameState::gameState != GameState::State::Gameplay) return false;
    const auto sub = GameState::gameplaySubstate;
    // A catch switches the game to Cinematic, and the monster must still be able to close in on
    // the player, so EatingPlayer alone goes on there.
    if (sub == GameState::GameplaySubstate::Cinematic) return currentState_ == MS::EatingPlayer;
    if (sub != GameState::GameplaySubstate::FreeRoam && sub != GameState::GameplaySubstate::UINoPause)
        return false;
    if (!_playerExitedStartingRoom) return false;
    // The practice difficulty keeps the monster inactive; having no difficulty at all does not.
    const DifficultyModeData* mode = Difficulty::currentMode();
    return !(mode && mode->id == DifficultyModeData::kPracticeId);
}

// --- states ---------------------------------------------------------------------------------

void Actor_MonsterAI::EnterHidden() {
    // The first hide with a phase has a range of its own, and later ones use the phase's. The
    // patrol timer is drawn here as well and not at each patrol, so one amount of time covers all
    // the walks between two hides.
    if (MonsterPhaseData2* p = phase()) {
        if (_initialHideOccurred) {
            _hideTimer = RandomRange(p->hideTimeRange.x, p->hideTimeRange.y);
        } else if (_cinematic4Initiated) {
            _hideTimer = kCinematic4Hide;
        } else {
            _initialHideOccurred = true;
            _hideTimer = RandomRange(_initialHideLength.x, _initialHideLength.y);
        }
        _patrolTimer = RandomRange(p->patrolTimeRange.x, p->patrolTimeRange.y);
    } else {
        // Without a phase both times are whole seconds from 30 to 59.
        _hideTimer = static_cast<float>(RandomInt(30, 60));
        _patrolTimer = static_cast<float>(RandomInt(30, 60));
    }
    _playerAwareness = 0.0f;
}

void Actor_MonsterAI::ChangeState(MonsterState newState) {
    // Stored before the entry steps, so whatever they call sees the new state. A step that gives
    // up calls ChangeState again and returns, so the event is raised once, for the state that
    // holds in the end: a patrol with no point and no reachable vent reports just Hidden. Entering
    // the current state again is allowed and repeats its steps, which is how one patrol walk
    // follows another.
    currentState_ = newState;
    auto* agent = _navMeshAgent.get();
    switch (newState) {
        case MS::Hidden:
            EnterHidden();
            break;
        case MS::PatrollingToPoint: {
            // The entry counts as a patrol even when there is no point to walk to.
            hasPatrolled_ = true;
            engine::Transform* point = PickNewPatrolPoint();
            if (!point) {
                engine::Log::Warning(
                    "Actor_MonsterAI: no patrol point to walk to; the monster goes back to a vent");
                ChangeState(MS::MovingToVent);
                return;
            }
            if (agent) {
                // The path is planned here and handed over; if the agent refuses it, the agent is
                // left to plan its own way to the point.
                engine::NavMesh::CalculatePath(agentPosition(), point->position(), engine::NavMesh::kAllAreas,
                                               _currentPath);
                if (!agent->SetPath(_currentPath)) agent->SetDestination(point->position());
            }
            break;
        }
        case MS::LookingAround:
            // A look normally begins with a half turn. After a daze two looks run in a row: the
            // first finds the flag set and keeps its heading, then RunState clears the flag and
            // enters the state again, which makes the turn. Together they last twice
            // kLookAroundTime, 8 seconds.
            if (!_doubleLookAroundQueued) _targetAngle += 180.0f;
            _lookingAroundTimer = kLookAroundTime;
            break;
        case MS::SawPlayer: {
            _playerAwareness = 0.0f;
            const DifficultyModeData* mode = Difficulty::currentMode();
            // Without a difficulty the timer starts at zero.
            _sawPlayerTimer = mode ? mode->sawPlayerTimer : 0.0f;
            ClearPath();
            break;
        }
        case MS::EatingPlayer: {
            ClearPath();
            Actor* p = player();
            if (p) {
                const glm::vec3 pp = p->transform()->position();
                // Stops 1.5 short of the player on the line between them: with the monster at x =
                // 0 and the player at x = 4, the target is x = 2.5.
                _eatingTargetPosition = pp - kEatingStandOff * FlatDirection(position(), pp);
            } else {
                _eatingTargetPosition = agentPosition();
            }
            // Started after the target is taken, because the catch moves the player and the target
            // is meant for the spot where the player was caught.
            if (p)
                if (auto* caught = p->GetBehaviour<Actor_Caught>()) caught->GetCaught();
            break;
        }
        case MS::EatingCupcake:
            ClearPath();
            break;
        case MS::CupcakeDazed:
            g_ateCupcakeEvent.Invoke();
            ClearPath();
            _dazedTimer = 6.0f;
            break;
        case MS::MovingToVent:
            // With no vent to walk to, the monster hides where it stands.
            if (!PickNewHideVent()) {
                ChangeState(MS::Hidden);
                return;
            }
            // The vent itself is the goal until a path shows whether the agent can get close to
            // it.
            hideVentGoal_ = _hideVent;
            if (agent) {
                agent->SetDestination(_hideVent);
                // On a doorway's link the path is planned once the link is crossed (RunState).
                if (!agent->isOnOffMeshLink()) hideVentGoal_ = VentGoal(*agent, _hideVent);
            }
            break;
        case MS::EnteringVent:
            _enterVentTimer = _enterVentLength;
            break;
        case MS::ExitingVent:
            // The agent is warped first, then the body is put on the agent's point and its damping
            // velocity cleared; otherwise the body would glide through the house to the vent. When
            // no vent fits, the monster comes out where it is.
            if (PickNewAppearVent()) {
                ClearPath();
                if (agent) agent->Warp(_appearVent);
                transform()->setPosition(agent ? agentPosition() : _appearVent);
                _positionVelocity = glm::vec3(0.0f);
            }
            _exitVentTimer = _exitVentLength;
            break;
        default:
            break;
    }
    changeStateEvent.Invoke(newState);
}

void Actor_MonsterAI::SpawnMonster(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition) {
    // An object can release the monster just while it hides; in other states the call does
    // nothing.
    if (currentState_ != MS::Hidden) return;
    _spawnStartPos = objectPosition;
    _spawnEndPos =
        CreatureEmergence::Begin(_navMeshAgent.get(), *transform(), objectPosition, spawnEndPosition);
    _positionVelocity = glm::vec3(0.0f);
    _spawnTimer = _spawnLength;
    // Shrunk to nothing now, so the mesh is not seen at full size before MoveBody takes over its
    // growth.
    if (_mesh) _mesh->setLocalScale(glm::vec3(0.0f));
    ChangeState(MS::SpawningFromObject);
}

// --- each frame -----------------------------------------------------------------------------

void Actor_MonsterAI::UpdateBehaviour() {
    // Done before the gate, so a monster sent into hiding during a cinematic still vanishes.
    if (_mesh) _mesh->gameObject()->SetActive(currentState_ != MS::Hidden);
    const bool active = UpdateAIActive();
    auto* agent = _navMeshAgent.get();
    // A closed gate stops the agent, and the return below freezes the timers and the state with
    // it. When the gate opens, the state goes on where it left off.
    if (agent) agent->setIsStopped(!active);
    if (!active) return;
    const float dt = engine::Time::deltaTime();
    GatherPlayerInfo();
    // The doorway crossing is updated before MoveBody, which uses it for the heading. RunState
    // comes last, so MoveBody turns and scales for a newly picked state from the next frame on.
    if (agent && crossing_.Update(*agent, dt)) enterDoorwayEvent.Invoke();
    MoveBody(dt);
    RunState(dt);
}

void Actor_MonsterAI::MoveBody(float dt) {
    auto* agent = _navMeshAgent.get();
    engine::Transform* t = transform();
    Actor* p = player();
    const glm::vec3 pos = t->position();

    // While it emerges, the body follows a path with its own height curve instead of the agent.
    // RunState moves the agent along the straight line between the same two points.
    if (currentState_ == MS::SpawningFromObject) {
        const float prog = Progress(_spawnLength, _spawnTimer);
        t->setPosition(CreatureEmergence::At(_spawnStartPos, _spawnEndPos, prog,
                                             EvaluateCurve(_spawnHeightCurve, prog)));
    } else {
        // The body trails the agent by a short damping, which smooths out corners and sudden
        // pulls. The velocity is kept between frames, so code that moves the body in one jump must
        // clear it.
        t->setPosition(Vec::SmoothDamp(pos, agentPosition(), _positionVelocity, kPositionSmoothing, dt));
    }

    const glm::vec3 body = _mesh ? _mesh->position() : pos;
    // Each state sets the wanted heading, and the damping below turns the body to it. States not
    // listed leave it as it was, so LookingAround turns toward the angle set when it was entered.
    switch (currentState_) {
        case MS::SpawningFromObject:
        case MS::SawPlayer:
        case MS::EatingPlayer:
            if (p) _targetAngle = HeadingTo(body, p->transform()->position(), _targetAngle);
            break;
        case MS::EatingCupcake:
            if (auto* c = _currentCupcake.get())
                _targetAngle = HeadingTo(body, c->transform()->position(), _targetAngle);
            break;
        case MS::PatrollingToPoint:
        case MS::Charging:
        case MS::GoingToSound:
        case MS::GoingForCupcake:
        case MS::MovingToVent:
            if (agent) _targetAngle = crossing_.WalkHeading(*agent, agentPosition(), _targetAngle);
            break;
        default:
            break;
    }
    _currentAngle = Mathf::SmoothDampAngle(_currentAngle, _targetAngle, _angleVelocity, kAngleSmoothing, dt);
    t->setEulerAngles(glm::vec3(0.0f, _currentAngle, 0.0f));

    // Full size except while emerging or using a vent. Both vent states share one curve: at a
    // curve value of 0.25 the entering body has scale 0.75 and the leaving one 0.25. The unclamped
    // blend lets a curve go past its ends for a bounce.
    float scale = 1.0f;
    if (currentState_ == MS::SpawningFromObject)
        scale = Mathf::LerpUnclamped(0.0f, 1.0f,
                                     EvaluateCurve(_spawnScaleCurve, Progress(_spawnLength, _spawnTimer)));
    else if (currentState_ == MS::EnteringVent)
        scale = Mathf::LerpUnclamped(
            1.0f, 0.0f, EvaluateCurve(_ventScaleCurve, Progress(_enterVentLength, _enterVentTimer)));
    else if (currentState_ == MS::ExitingVent)
        scale = Mathf::LerpUnclamped(
            0.0f, 1.0f, EvaluateCurve(_ventScaleCurve, Progress(_exitVentLength, _exitVentTimer)));
    if (_mesh) _mesh->setLocalScale(glm::vec3(scale));

    if (agent) {
        float speed = 0.0f;
        // While the monster is being vacuumed its speed is 0, but the path and the state are kept.
        if (!BeingVacuumed()) {
            MonsterPhaseData2* ph = phase();
            // Charging and going to a sound use the run speed, other states the walk speed. A walk
            // speed of 2 with a multiplier of 1.5 gives 3. The multiplier is left off the agent's
            // own speed: this runs every frame, and the product would grow each time.
            const bool run = currentState_ == MS::Charging || currentState_ == MS::GoingToSound;
            const DifficultyModeData* mode = Difficulty::currentMode();
            const float mult = mode ? mode->monsterSpeedMultiplier : 1.0f;
            // Without a phase the agent keeps its own speed.
            speed = ph ? (run ? ph->runSpeed : ph->walkSpeed) * mult : agent->speed();
        }
        agent->setSpeed(speed);
    }
}

void Actor_MonsterAI::RunState(float dt) {
    auto* agent = _navMeshAgent.get();
    // Timers are tested before they are lowered, so a state ends on the frame after its timer
    // reaches zero. The cases that finish with CheckForAlert return after a change of state, so
    // the old state's check does not act on the new one.
    switch (currentState_) {
        case MS::Hidden:
            if (_hideTimer <= 0.0f) {
                // Without a navigation mesh there is nowhere to come out.
                glm::vec3 onMesh;
                // The timer stays at or below zero, so the search is repeated each frame until a
                // mesh point is found.
                if (!NearestMeshPoint(agentPosition(), kMeshSearchRadius, onMesh)) return;
                ChangeState(MS::ExitingVent);
            } else {
                _hideTimer -= dt;
            }
            break;
        case MS::SpawningFromObject:
            if (_spawnTimer <= 0.0f) {
                ChangeState(MS::SawPlayer);
            } else {
                _spawnTimer -= dt;
                const glm::vec3 at =
                    glm::mix(_spawnStartPos, _spawnEndPos, Progress(_spawnLength, _spawnTimer));
                if (agent) agent->Pull(at);
            }
            break;
        case MS::PatrollingToPoint: {
            // The cupcake is checked first; when either check returns true, the rest of the patrol
            // is skipped for this frame.
            if (CheckForCupcake() || CheckForCloseProximityCatch()) return;
            if (_patrolTimer <= 0.0f) {
                ChangeState(MS::MovingToVent);
                return;
            }
            const bool hidden = PlayerHiding() == Links::Hiding::Hidden;
            // A hidden player drains the patrol time twice as fast: 30 seconds last 15.
            _patrolTimer -= hidden ? 2.0f * dt : dt;
            if (Arrived()) {
                // About one arrival in five leads to a look around. The others enter the patrol
                // state again, which picks the next point.
                ChangeState(RandomRange(0.0f, 1.0f) < kLookAroundChance ? MS::LookingAround
                                                                        : MS::PatrollingToPoint);
                return;
            }
            CheckForAlert(dt);
            break;
        }
        case MS::LookingAround:
            if (CheckForCloseProximityCatch()) return;
            if (_lookingAroundTimer <= 0.0f) {
                if (_doubleLookAroundQueued) {
                    _doubleLookAroundQueued = false;
                    ChangeState(MS::LookingAround);
                } else {
                    ChangeState(MS::PatrollingToPoint);
                }
                return;
            }
            _lookingAroundTimer -= dt;
            CheckForAlert(dt);
            break;
        case MS::SawPlayer:
            RunSawPlayer(dt);
            break;
        case MS::Charging:
            RunCharging(dt);
            break;
        case MS::GoingToSound:
            if (CheckForCloseProximityCatch()) return;
            if (Arrived()) {
                ChangeState(MS::LookingAround);
                return;
            }
            CheckForAlert(dt);
            break;
        case MS::EatingPlayer:
            // Closes a share of the remaining gap: a frame of 0.02 seconds covers 10 * 0.02 = 0.2
            // of it, and the cap at 1 keeps a long frame from overshooting. This case has no exit
            // of its own; the event at the end of the catch sends the monster to Hidden.
            PullAgentTo(glm::mix(agentPosition(), _eatingTargetPosition, std::min(1.0f, kEatingPull * dt)));
            break;
        case MS::GoingForCupcake:
            RunGoingForCupcake(dt);
            break;
        case MS::EatingCupcake:
            RunEatingCupcake(dt);
            break;
        case MS::CupcakeDazed:
            if (_dazedTimer <= 0.0f) {
                _doubleLookAroundQueued = true;
                ChangeState(MS::LookingAround);
            } else {
                _dazedTimer -= dt;
            }
            break;
        case MS::MovingToVent:
            if (CheckForCloseProximityCatch()) return;
            // Refreshed each frame because the agent's path can change on the way.
            if (agent && !agent->isOnOffMeshLink()) hideVentGoal_ = VentGoal(*agent, _hideVent);
            // Either one being near is enough, since the damped body lags behind its agent.
            if (glm::distance(position(), hideVentGoal_) <= kVentReach ||
                glm::distance(agentPosition(), hideVentGoal_) <= kVentReach) {
                ChangeState(MS::EnteringVent);
                return;
            }
            CheckForAlert(dt);
            break;
        case MS::EnteringVent:
            if (_enterVentTimer <= 0.0f) {
                ChangeState(MS::Hidden);
            } else {
                _enterVentTimer -= dt;
                // Pulls toward the vent itself and not the goal: the path may end short of a vent
                // that lies beside the mesh, and the pull covers the rest.
                PullAgentTo(glm::mix(agentPosition(), _hideVent, std::min(1.0f, kVentPull * dt)));
            }
            break;
        case MS::ExitingVent:
            if (_exitVentTimer <= 0.0f) {
                ChangeState(MS::LookingAround);
            } else {
                // Cleared every frame, so no destination draws the agent off while the body is
                // still growing.
                ClearPath();
                _exitVentTimer -= dt;
            }
            break;
    }
}

// --- choices --------------------------------------------------------------------------------

engine::Transform* Actor_MonsterAI::PickNewPatrolPoint() {
    MonsterPatrolling* graph = MonsterPatrolling::instance();
    if (!graph) return nullptr;
    engine::Transform* chosen = nullptr;
    // The first choice is the point closest to the body; later ones come from the points linked to
    // the last one. A null result makes ChangeState turn to a vent instead.
    if (!_currentPatrolPoint) {
        chosen = graph->GetClosestPatrolPoint(position());
    } else {
        std::vector<engine::Transform*> linked = graph->GetLinkedPoints(_currentPatrolPoint.get());
        if (linked.empty()) return nullptr;
        // The key is the place in the recent list, oldest at 0, or 1000 for a point not in it,
        // which must stay above the list's limit. With recent points {A, B, C} and links {A, C,
        // D}, the order is D (1000), C (2), A (0).
        auto recency = [this](engine::Transform* t) {
            for (size_t i = 0; i < _recentPatrolPoints.size(); ++i)
                if (_recentPatrolPoints[i].get() == t) return static_cast<int>(i);
            return 1000;
        };
        // Equal keys in random order: shuffle, then a stable sort by recency, highest first
        // (never visited lately, then the most recent to the oldest).
        std::shuffle(linked.begin(), linked.end(), Rng());
        std::stable_sort(linked.begin(), linked.end(),
                         [&](engine::Transform* x, engine::Transform* y) { return recency(x) > recency(y); });
        const glm::vec3 from = agentPosition();
        for (engine::Transform* t : linked)
            if (PathComplete(from, t->position())) {
                chosen = t;
                break;
            }
        // When no linked point can be reached in full, the first in order is still taken, so the
        // monster has somewhere to head for.
        if (!chosen) chosen = linked.front();
    }
    if (!chosen) return nullptr;
    _currentPatrolPoint = chosen;
    // The oldest entry goes before the new one is added, so the list does not grow beyond
    // kRecentPatrolPoints.
    if (static_cast<int>(_recentPatrolPoints.size()) >= kRecentPatrolPoints)
        _recentPatrolPoints.erase(_recentPatrolPoints.begin());
    _recentPatrolPoints.emplace_back(chosen);
    return chosen;
}

namespace {
// Collects the vents of the published rooms as plain positions. Once the house is unloaded the
// result is empty, and both pickers then report failure.
std::vector<glm::vec3> AllVents() {
    std::vector<glm::vec3> vents;
    for (const auto& r : RoomNetwork::rooms())
        if (Room* room = r.get())
            for (const auto& v : room->ventPositions())
                if (engine::Transform* t = v.get()) vents.push_back(t->position());
    return vents;
}
}  // namespace

bool Actor_MonsterAI::PickNewHideVent() {
    std::vector<glm::vec3> vents = AllVents();
    const glm::vec3 me = position();
    // Sorted by straight distance from the body, not by length of walk. The loop below stops at
    // the first vent with a complete path, so paths are not searched for the vents after it.
    std::stable_sort(vents.begin(), vents.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(me, a) < glm::distance(me, b);
    });
    const glm::vec3 from = agentPosition();
    for (const glm::vec3& v : vents)
        if (PathComplete(from, v)) {
            _hideVent = hideVentGoal_ = v;
            hasHideVent_ = true;
            return true;
        }
    // Only the flag tells of the failure; _hideVent still holds the last vent found.
    hasHideVent_ = false;
    return false;
}

bool Actor_MonsterAI::PickNewAppearVent() {
    std::vector<glm::vec3> vents = AllVents();
    Actor* p = player();
    // Measured from the player, so the monster comes out at a fitting distance from them; its own
    // position is used when there is no player.
    const glm::vec3 ref = p ? p->transform()->position() : position();
    // Ranks a vent by how far its weighted distance is from 16, so one that is too near loses as
    // well as one too far. Height counts 7.5 times: an offset of (8, 2, 0) becomes (8, 15, 0),
    // length 17, key 1, while 10 away on the level gives 6.
    auto key = [&](const glm::vec3& v) {
        glm::vec3 d = ref - v;
        d.y *= kAppearVerticalScale;
        return std::abs(kAppearDistance - glm::length(d));
    };
    std::stable_sort(vents.begin(), vents.end(),
                     [&](const glm::vec3& a, const glm::vec3& b) { return key(a) < key(b); });
    for (const glm::vec3& v : vents)
        if (PathComplete(ref, v)) {
            _appearVent = v;
            hasAppearVent_ = true;
            return true;
        }
    hasAppearVent_ = false;
    return false;
}

// --- listeners ------------------------------------------------------------------------------

void Actor_MonsterAI::PlayerCaughtEndReceived() {
    // Taken from whatever state the monster is in; this is the way out of EatingPlayer.
    ChangeState(MS::Hidden);
}

void Actor_MonsterAI::StartCinematic4Received() {
    // Set before the change, so EnterHidden sees it. While it is set UpdateAIActive returns false,
    // so the hide timer stands still and the monster does not come out.
    _cinematic4Initiated = true;
    ChangeState(MS::Hidden);
}

void Actor_MonsterAI::ExitStartingRoomReceived(const Orvak::Common::GameEvents::GameEventInfo&) {
    // Opens the gate in UpdateAIActive; until then the first hide time does not run down.
    _playerExitedStartingRoom = true;
}

void Actor_MonsterAI::ChangeMonsterPhaseReceived(MonsterPhaseData2*) {}

void Actor_MonsterAI::WakeMonsterReceived() {
    // Ends the wait without changing the state directly, so RunState still applies the gate and
    // the mesh check before the monster comes out. Outside Hidden the call has no effect.
    if (currentState_ == MS::Hidden) _hideTimer = 0.0f;
}

void Actor_MonsterAI::DebugCancelHide() {
    WakeMonsterReceived();
}

void Actor_MonsterAI::DebugSummon(int phaseIndex) {
    if (_monster) _monster->DebugChangeToPhase(phaseIndex);
    WakeMonsterReceived();
}

void Actor_MonsterAI::DebugSummonMediumMonster() {
    DebugSummon(1);
}
void Actor_MonsterAI::DebugSummonLargeMonster() {
    DebugSummon(2);
}
void Actor_MonsterAI::DebugSummonFuriousMonster() {
    DebugSummon(3);
}

void Actor_MonsterAI::Serialize(engine::Archive& a) {
    // Saves links, curves and lengths; the current state and the running timers are not among
    // them.
    Super::Serialize(a);
    a("_navMeshAgent", _navMeshAgent);
    a("_mesh", _mesh);
    a("_spawnHeightCurve", _spawnHeightCurve);
    a("_spawnScaleCurve", _spawnScaleCurve);
    a("_ventScaleCurve", _ventScaleCurve);
    a("_vacuumable", _vacuumable);
    a("_enterVentLength", _enterVentLength);
    a("_exitVentLength", _exitVentLength);
    a("_spawnLength", _spawnLength);
    a("_initialHideLength", _initialHideLength);
}
