/*
 * Runs a state machine in which ChangeState does the entry work of a state, RunState counts its
 * timers and picks the next one, and MoveBody places the visible body. A separate navigation agent
 * does the walking and the body trails it smoothly, except while spawning, when the body follows a
 * curve and the agent is warped along. Each update advances the door crossing, then the body, then
 * the state, so a state chosen in RunState moves the body from the next update on. Caught and
 * vacuum events can change the state from outside that loop.
 */
#include "ai/family/actor_family_ai.h"

#include <cmath>
#include <vector>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_store_family.h"
#include "ai/family/actor_family_member.h"
#include "ai/house/monster_patrolling.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/monster_math.h"
#include "ai/navigation/creature_emergence.h"
#include "ai/navigation/noise.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_trigger.h"
#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/vec.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_FamilyAI);

using engine::Mathf;
using engine::Vec;
using FS = Actor_FamilyAI::FamilyState;
using monster_math::HeadingTo;
using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventTrigger;
using Orvak::Common::Utility::ExtraMath;

namespace {
constexpr float kPositionSmoothing = 0.1f;
constexpr float kAngleSmoothing = 0.25f;
constexpr float kNoiseHeight = 1.0f;
}  // namespace

const char* Actor_FamilyAI::StateName(FamilyState state) {
    // The order must match the values of FamilyState, and the bound of 5 below must grow with the
    // list.
    static constexpr const char* kNames[] = {"SpawningFromObject", "Screaming", "RunningAway", "Cowering",
                                             "SuckingUp"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 5 ? kNames[i] : "Unknown";
}

float Actor_FamilyAI::EvaluateCurve(const engine::AnimationCurve& curve, float t) {
    // An unset curve acts as a straight line, so 0.25 gives 0.25.
    return curve.length() == 0 ? t : curve.Evaluate(t);
}

void Actor_FamilyAI::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_navMeshAgent", _navMeshAgent);
    a("_mesh", _mesh);
    a("_spawnHeightCurve", _spawnHeightCurve);
    a("_spawnScaleCurve", _spawnScaleCurve);
    a("_spawnScale", _spawnScale);
    a("_vacuumable", _vacuumable);
    a("_speedRange", _speedRange);
    a("_spawnLength", _spawnLength);
    a("_screamLength", _screamLength);
}

// --- wiring ---------------------------------------------------------------------------------

void Actor_FamilyAI::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    if (auto* v = _vacuumable.get())
        v->vacuumCompleteEvent.AddListener(this, &Actor_FamilyAI::VacuumComplete);
    _familyMember = GetBehaviour<Actor_FamilyMember>();
    // The player is looked up once, here; if there is none yet, the caught event stays unheard.
    if (Actor* p = player())
        if (auto* caught = p->GetBehaviour<Actor_Caught>())
            caught->playerCaughtStartEvent.AddListener(this, &Actor_FamilyAI::PlayerCaughtReceived);
}

void Actor_FamilyAI::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    _currentPath = engine::NavMeshPath();
    // The body follows the agent, so an agent parented under the body would be dragged along by
    // its own follower. The world position is kept.
    if (auto* agent = _navMeshAgent.get()) agent->transform()->SetParent(nullptr, true);
    // Starting both angles at the present yaw avoids a turn from 0 in the first frames.
    _currentAngle = _targetAngle = transform()->eulerAngles().y;
    // A member that no searched object released comes alive where it stands.
    _spawnStartPos = _spawnEndPos = transform()->position();
}

void Actor_FamilyAI::TerminateBehaviour() {
    Super::TerminateBehaviour();
    // The agent was detached from the member's hierarchy, so it has to be destroyed separately.
    if (auto* agent = _navMeshAgent.get()) engine::Object::Destroy(agent->gameObject());
}

// --- helpers --------------------------------------------------------------------------------

Actor* Actor_FamilyAI::player() const {
    return Actor_Player::player.get();
}

glm::vec3 Actor_FamilyAI::agentPosition() const {
    auto* agent = _navMeshAgent.get();
    return agent ? agent->transform()->position() - glm::vec3(0.0f, agent->baseOffset(), 0.0f)
                 : transform()->position();
}

float Actor_FamilyAI::WeightedPlayerDistance() const {
    Actor* p = player();
    // Infinity counts as far away: without a player a running member ends up cowering and a
    // cowering one is never roused.
    if (!p) return INFINITY;
    glm::vec3 d = transform()->position() - p->transform()->position();
    // A player 4 across and 3 up is 5 away in a straight line, but counts as the length of (4, 9),
    // about 9.8, and so lies outside the run distance of 7.
    d.y *= kVerticalWeight;
    return glm::length(d);
}

float Actor_FamilyAI::SpawnProgress() const {
    // A length of 0 or less has finished.
    if (!(_spawnLength > 0.0f)) return 1.0f;
    // The timer counts down while progress counts up: a length of 0.5 with 0.4 left gives 0.2. A
    // timer still at 0, as for a member that was never released, gives 1.
    return (_spawnLength - _spawnTimer) / _spawnLength;
}

// --- states ---------------------------------------------------------------------------------

void Actor_FamilyAI::SpawnFamilyMember(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition) {
    spawned_ = true;
    _spawnStartPos = objectPosition;
    _spawnEndPos =
        CreatureEmergence::Begin(_navMeshAgent.get(), *transform(), objectPosition, spawnEndPosition);
    _positionVelocity = glm::vec3(0.0f);
    _spawnTimer = _spawnLength;
    // Zero scale hides the member until MoveBody starts growing it, so it doesn't show at full
    // size for a moment.
    if (_mesh) _mesh->setLocalScale(glm::vec3(0.0f));
    TriggerSpawnFamilyGameEvent();
    // Comes last, because listeners to the state event may read the start, end and timer set
    // above.
    ChangeState(FS::SpawningFromObject);
}

void Actor_FamilyAI::ChangeState(FamilyState newState) {
    // A new run point re-enters the state: only a change is worth a line.
    if (newState != currentState_) {
        const glm::vec3 at = transform()->position();
        engine::Log::Info("Actor_FamilyAI \"{}\": {} at ({:.2f}, {:.2f}, {:.2f})", gameObject()->name(),
                          StateName(newState), at.x, at.y, at.z);
    }
    currentState_ = newState;
    auto* agent = _navMeshAgent.get();
    switch (newState) {
        case FS::Screaming:
            _timeAwayFromPlayer = 0.0f;
            _screamTimer = _screamLength;
            break;
        case FS::RunningAway: {
            engine::Transform* point = PickNewRunPoint();
            if (!point) {
                // Nowhere to run: stand and cower instead.
                if (!loggedNoRunPoint_)
                    engine::Log::Warning(
                        "Actor_FamilyAI \"{}\": no patrol point to run to; the member cowers",
                        gameObject()->name());
                loggedNoRunPoint_ = true;
                // The nested call does the cowering entry and raises the event for it; returning
                // here keeps a second event for RunningAway from following.
                ChangeState(FS::Cowering);
                return;
            }
            if (agent) {
                // The more members the player has collected, the faster this one runs: the default
                // range of 2 to 5 gives 3.5 at the halfway mark.
                agent->setSpeed(ExtraMath::Map(static_cast<float>(Actor_StoreFamily::PlayerCollectedCount()),
                                               0.0f, static_cast<float>(Actor_StoreFamily::kFamilySize),
                                               _speedRange.x, _speedRange.y));
                engine::NavMesh::CalculatePath(agentPosition(), point->position(), engine::NavMesh::kAllAreas,
                                               _currentPath);
                // If the agent refuses the computed path, it is given the bare destination
                // instead.
                if (!agent->SetPath(_currentPath)) agent->SetDestination(point->position());
            }
            break;
        }
        case FS::Cowering:
            // Dropping the path stops the agent where it is, and the body settles there.
            if (agent && agent->gameObject()->activeSelf()) agent->ResetPath();
            break;
        case FS::SuckingUp:
            // With its object inactive, the agent is also left out of the door crossing update in
            // UpdateBehaviour.
            if (agent) agent->gameObject()->SetActive(false);
            break;
        case FS::SpawningFromObject:
            break;
    }
    changeStateEvent.Invoke(newState);
}

engine::Transform* Actor_FamilyAI::PickNewRunPoint() {
    MonsterPatrolling* graph = MonsterPatrolling::instance();
    if (!graph) return nullptr;
    engine::Transform* chosen = nullptr;
    // The first run heads for the point nearest the member; later runs move along the graph's
    // links from the point chosen last.
    if (!_currentRunPoint) {
        chosen = graph->GetClosestPatrolPoint(transform()->position());
    } else {
        std::vector<engine::Transform*> linked = graph->GetLinkedPoints(_currentRunPoint.get());
        // A dead end returns null, which ChangeState turns into cowering. The current point is
        // kept, so a later attempt starts from it again.
        if (linked.empty()) return nullptr;
        // Shuffling and then taking the first point with a complete path gives a random reachable
        // neighbour without computing a path to each one.
        ExtraMath::Shuffle(linked);
        const glm::vec3 from = agentPosition();
        for (engine::Transform* t : linked) {
            engine::NavMeshPath path;
            engine::NavMesh::CalculatePath(from, t->position(), engine::NavMesh::kAllAreas, path);
            if (path.status() == engine::NavMeshPathStatus::PathComplete) {
                chosen = t;
                break;
            }
        }
        // When no neighbour is fully reachable, one is still taken, so the member runs as far as
        // it can instead of cowering.
        if (!chosen) chosen = linked.front();
    }
    // Kept, so the next pick comes from this point's neighbours.
    if (chosen) _currentRunPoint = chosen;
    return chosen;
}

void Actor_FamilyAI::TriggerSpawnFamilyGameEvent() {
    auto* db = GameEventDatabase::instance();
    // Without the database or its spawn event, the release goes on unannounced.
    if (!db || !db->familySpawnEvent) return;
    GameEventTrigger trigger;
    trigger.gameEventData = db->familySpawnEvent;
    trigger.objects.push_back({"FamilyMember", _familyMember ? _familyMember->familyMember() : nullptr});
    trigger.Trigger(true);
}

// --- listeners ------------------------------------------------------------------------------

void Actor_FamilyAI::PlayerCaughtReceived() {
    // A member on its way into the tool flies on.
    if (!actor || !actor->gameObject()->activeInHierarchy() || currentState_ == FS::SuckingUp) return;
    // RunState doesn't test the player's distance until this timer is used up, so a player
    // standing right beside the member can't rouse it during that time.
    _ignorePlayerTimer = kCaughtIgnoreTime;
    ChangeState(FS::Cowering);
}

void Actor_FamilyAI::VacuumComplete() {
    // The state changes even when there is no player or store to receive the member.
    if (Actor* p = player())
        if (auto* store = p->GetBehaviour<Actor_StoreFamily>())
            store->CollectFamilyMember(_familyMember ? _familyMember->familyMember() : nullptr);
    ChangeState(FS::SuckingUp);
}

// --- each frame -----------------------------------------------------------------------------

void Actor_FamilyAI::UpdateBehaviour() {
    // Repeated every update, so a mesh that was switched off elsewhere comes back on the next one.
    if (_mesh) _mesh->gameObject()->SetActive(true);
    const float dt = engine::Time::deltaTime();
    auto* agent = _navMeshAgent.get();
    // Runs before MoveBody, which asks the crossing for the walking direction.
    if (agent && agent->gameObject()->activeSelf()) crossing_.Update(*agent, dt);
    MoveBody(dt);
    RunState(dt);
}

void Actor_FamilyAI::MoveBody(float dt) {
    // The collection flight carries the member; its switched-off agent must not pull it back.
    if (currentState_ == FS::SuckingUp) return;
    auto* agent = _navMeshAgent.get();
    engine::Transform* t = transform();
    const float p = SpawnProgress();
    if (currentState_ == FS::SpawningFromObject) {
        t->setPosition(
            CreatureEmergence::At(_spawnStartPos, _spawnEndPos, p, EvaluateCurve(_spawnHeightCurve, p)));
    } else {
        // Smoothing hides small jumps of the agent at the cost of a slight lag behind it.
        t->setPosition(
            Vec::SmoothDamp(t->position(), agentPosition(), _positionVelocity, kPositionSmoothing, dt));
    }
    const glm::vec3 body = _mesh ? _mesh->position() : t->position();
    switch (currentState_) {
        case FS::SpawningFromObject:
        case FS::Screaming:
        case FS::Cowering:
            // Without a player the last target angle stays in force.
            if (Actor* pl = player())
                _targetAngle = HeadingTo(body, pl->transform()->position(), _targetAngle);
            break;
        case FS::RunningAway:
            if (agent) _targetAngle = crossing_.WalkHeading(*agent, agentPosition(), _targetAngle);
            break;
        case FS::SuckingUp:
            break;
    }
    // Angles are eased the short way round: from 350 to 10 the body turns by 20 degrees, not 340.
    _currentAngle = Mathf::SmoothDampAngle(_currentAngle, _targetAngle, _angleVelocity, kAngleSmoothing, dt);
    // Only the yaw is kept; pitch and roll are forced to zero.
    t->setEulerAngles(glm::vec3(0.0f, _currentAngle, 0.0f));
    if (!_mesh) return;
    // Outside the spawn the full scale is written every time, so a burst cut short by another
    // state doesn't leave the member small.
    _mesh->setLocalScale(currentState_ == FS::SpawningFromObject
                             ? glm::mix(glm::vec3(0.0f), _spawnScale, EvaluateCurve(_spawnScaleCurve, p))
                             : _spawnScale);
}

void Actor_FamilyAI::RunState(float dt) {
    auto* agent = _navMeshAgent.get();
    switch (currentState_) {
        case FS::SpawningFromObject:
            // The timer is tested before it is lowered, so the change comes one update after it
            // runs out: 0.5 s in steps of 0.25 takes two updates of counting and changes in the
            // third.
            if (_spawnTimer <= 0.0f) {
                ChangeState(FS::Screaming);
            } else {
                _spawnTimer -= dt;
                // The agent is carried along the straight line from start to end while the body
                // follows the height curve, so there is little distance to close when the body
                // begins to trail it.
                if (agent) agent->Warp(glm::mix(_spawnStartPos, _spawnEndPos, SpawnProgress()));
            }
            break;
        case FS::Screaming:
            if (_screamTimer <= 0.0f) {
                // The noise comes once, at the end of the scream, and a scream cut short by being
                // caught or vacuumed makes none.
                Noise::MakeNoise(transform()->position() + glm::vec3(0.0f, kNoiseHeight, 0.0f), kScreamNoise);
                ChangeState(FS::RunningAway);
            } else {
                _screamTimer -= dt;
            }
            break;
        case FS::RunningAway:
            if (_timeAwayFromPlayer >= kCowerDelay) {
                ChangeState(FS::Cowering);
            } else if (WeightedPlayerDistance() > kRunDistance) {
                _timeAwayFromPlayer += dt;
            } else {
                _timeAwayFromPlayer = 0.0f;
                // Arriving re-enters the state, which picks the next point. The link test keeps a
                // member that is partway through a door from choosing a new route there.
                if (!agent ||
                    (!agent->isOnOffMeshLink() && agent->remainingDistance() <= agent->stoppingDistance()))
                    ChangeState(FS::RunningAway);
            }
            break;
        case FS::Cowering:
            if (_ignorePlayerTimer > 0.0f) {
                _ignorePlayerTimer = Mathf::MoveTowards(_ignorePlayerTimer, 0.0f, dt);
            } else if (WeightedPlayerDistance() < kRouseDistance) {
                // The count may still stand at the cower delay; left there, the next update would
                // send the member straight back to cowering.
                _timeAwayFromPlayer = 0.0f;
                ChangeState(FS::RunningAway);
            }
            break;
        case FS::SuckingUp:
            break;
    }
}
