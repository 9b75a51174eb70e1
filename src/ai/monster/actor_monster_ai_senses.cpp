// The brain's senses: sight and awareness, the close catch, hearing, the pursuit and the
// cupcake bait.
#include <algorithm>
#include <cmath>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_hide.h"
#include "actors/powerups/actor_powerup_module_ninja.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "ai/monster/monster_math.h"
#include "ai/monster/monster_phase_data2.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "systems/difficulty/difficulty.h"
#include "world/interactables/cupcakes.h"
#include "world/interactables/interactable_cupcake.h"
#include "world/interactables/interactable_hiding_spot.h"

using engine::Mathf;
using MS = Actor_MonsterAI::MonsterState;
using Hiding = Actor_MonsterAI::Links::Hiding;

namespace {
// Multiplies the awareness rate while the power-up runs: at 5 units the rate 1.6 drops to 0.64,
// before the phase's own multiplier.
constexpr float kNinjaAwareness = 0.4f;
constexpr float kTrackRadius = 3.0f;
constexpr float kCupcakeSampleRadius = 2.5f;
constexpr float kCupcakeReach = 2.67f;
constexpr float kCupcakeEyeHeight = 1.0f;
// The catch range during a charge, twice the kCloseCatch used by CheckForCloseProximityCatch; here
// the limit itself still counts as caught, there it does not.
constexpr float kChargeCatch = 2.0f;
constexpr float kHideExitCatch = 0.1f;
constexpr float kLossDistance = 1.0f;
constexpr float kCloseCatch = 1.0f;
constexpr float kMaxOutOfSight = 1000.0f;
constexpr float kHeardOutOfSight = 100.0f;
constexpr float kVerticalHearing = 1.25f;
constexpr float kMouthHeight = 0.5f;
constexpr float kMouthForward = 0.34f;

using monster_math::Flat;
// Doors block the view of the player, while the cupcake check uses GroundMask and so looks through
// them. The mask is looked up once, on the first call.
uint32_t SightMask() {
    static const uint32_t mask = engine::Layers::GetMask({"Ground", "Door"});
    return mask;
}
uint32_t GroundMask() {
    static const uint32_t mask = engine::Layers::GetMask({"Ground"});
    return mask;
}
bool NinjaRunning() {
    auto& l = Actor_MonsterAI::links();
    if (l.ninjaRunning) return l.ninjaRunning();
    // The power-up's behaviour sits on the player while it runs.
    Actor* p = Actor_Player::player.get();
    return p && p->GetBehaviour<Actor_PowerupModule_Ninja>() != nullptr;
}
// A list from the link is returned as it is, null entries included, so CheckForCupcake tests each
// entry again.
std::vector<engine::GameObject*> CupcakesInWorld() {
    auto& l = Actor_MonsterAI::links();
    if (l.cupcakes) return l.cupcakes();
    std::vector<engine::GameObject*> out;
    for (auto* c : Cupcakes::cupcakesInWorld())
        if (c) out.push_back(c->gameObject());
    return out;
}
}  // namespace

Actor_MonsterAI::Links::Hiding Actor_MonsterAI::PlayerHiding() const {
    if (links().hidingState) return links().hidingState();
    Actor* p = player();
    auto* hide = p ? p->GetBehaviour<Actor_Hide>() : nullptr;
    return hide ? hide->hidingState() : Hiding::None;
}

// Returns false when the player, the hiding behaviour, the spot or its exit point is missing; the
// caller must not use the exit then.
bool Actor_MonsterAI::HidingExit(glm::vec3& exit) const {
    if (links().hidingExit) return links().hidingExit(exit);
    Actor* p = player();
    auto* hide = p ? p->GetBehaviour<Actor_Hide>() : nullptr;
    auto* spot = hide ? hide->hidingSpot() : nullptr;
    engine::Transform* t = spot ? spot->GetExitPos() : nullptr;
    if (!t) return false;
    exit = t->position();
    return true;
}

// Fills the sight, distance and hiding fields that CheckForAlert, CheckForCloseProximityCatch and
// RunCharging read, so it has to run before them for fresh values. Without a player it returns
// early and the old values stay.
void Actor_MonsterAI::GatherPlayerInfo() {
    Actor* p = player();
    if (!p) return;
    const glm::vec3 body = _mesh ? _mesh->position() : position();
    const glm::vec3 pp = p->transform()->position();
    const glm::vec3 fwd = Flat(bodyForward());
    const glm::vec3 to = Flat(pp - body);
    // The angle between two horizontal directions; a zero one counts as straight ahead.
    float angle = 0.0f;
    // Rounding can push the dot product slightly past 1 or -1, where acos gives NaN. NaN fails the
    // field of view comparison, so without the clamp a player straight ahead could go unseen.
    if (glm::length(fwd) > 1e-6f && glm::length(to) > 1e-6f)
        angle = glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(fwd), glm::normalize(to)), -1.0f, 1.0f)));
    // The angle is measured from straight ahead to one side, so the full cone is twice
    // kFieldOfView wide.
    _playerIsInFOV = angle < kFieldOfView;
    _distanceFromPlayer = glm::length(to);
    const glm::vec3 eye(0.0f, kEyeHeight, 0.0f);
    _hasSightLineToPlayer = !engine::Physics::Linecast(body + eye, pp + eye, SightMask(),
                                                       engine::QueryTriggerInteraction::Ignore);
    const Hiding hiding = PlayerHiding();
    if (hiding != Hiding::None) {
        _playerInHiding = true;
        // Being seen while slipping into a spot sets this flag, and it stays set until the player
        // is out of hiding again. RunCharging uses it to tell a known hiding place from an unknown
        // one.
        if (_playerIsInFOV && _hasSightLineToPlayer && hiding == Hiding::Transitioning)
            _awareOfPlayerInHideable = true;
    } else {
        _playerInHiding = false;
        _awareOfPlayerInHideable = false;
    }
}

// Fills or drains an awareness meter and returns true in the call that changes the state to
// SawPlayer. A player closer than kCloseSightDistance is noticed outside the field of view too,
// but a clear line is still required.
bool Actor_MonsterAI::CheckForAlert(float dt) {
    const bool noticeable = player() && _hasSightLineToPlayer &&
                            (_playerIsInFOV || _distanceFromPlayer <= kCloseSightDistance) &&
                            (!_playerInHiding || _awareOfPlayerInHideable);
    if (!noticeable) {
        _playerAwareness = Mathf::MoveTowards(_playerAwareness, 0.0f, dt);
        return false;
    }
    // Awareness gained per second falls with distance: 1.6 at 5 units, so the meter goes from 0 to
    // 1 in 0.625 seconds, and 0 at 25 units.
    float rate = 2.0f - 0.08f * _distanceFromPlayer;
    if (NinjaRunning()) rate *= kNinjaAwareness;
    if (MonsterPhaseData2* p = phase()) rate *= p->awarenessMultiplier;
    _playerAwareness = Mathf::MoveTowards(_playerAwareness, 2.0f, rate * dt);
    if (_playerAwareness >= 1.0f) {
        ChangeState(MS::SawPlayer);
        return true;
    }
    return false;
}

// Ignores the field of view and the awareness meter: a clear line and a full 3D distance under 1
// are enough, unless the monster is being vacuumed.
bool Actor_MonsterAI::CheckForCloseProximityCatch() {
    Actor* p = player();
    if (!p || BeingVacuumed() || !_hasSightLineToPlayer) return false;
    if (glm::distance(position(), p->transform()->position()) >= kCloseCatch) return false;
    ChangeState(MS::EatingPlayer);
    return true;
}

// Takes the first cupcake in list order that is in range and in view, not the nearest. On true the
// state has already changed, so the caller should stop its own work, as RunCharging does.
bool Actor_MonsterAI::CheckForCupcake() {
    const glm::vec3 body = _mesh ? _mesh->position() : position();
    for (engine::GameObject* c : CupcakesInWorld()) {
        if (!c || c->destroyRequested()) continue;
        const glm::vec3 cp = c->transform()->position();
        if (glm::distance(position(), cp) >= kCupcakeRange) continue;
        if (engine::Physics::Linecast(body + glm::vec3(0.0f, kEyeHeight, 0.0f),
                                      cp + glm::vec3(0.0f, kCupcakeEyeHeight, 0.0f), GroundMask(),
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        _currentCupcake = c;
        ChangeState(MS::GoingForCupcake);
        return true;
    }
    return false;
}

// A noise counts in the listed states alone, so it can't interrupt a meal, a daze or the scream.
void Actor_MonsterAI::NoiseReceived(glm::vec3 noisePosition, float radius) {
    if (NinjaRunning()) return;
    switch (currentState_) {
        case MS::PatrollingToPoint:
        case MS::LookingAround:
        case MS::Charging:
        case MS::GoingToSound:
        case MS::MovingToVent:
            break;
        default:
            return;
    }
    const glm::vec3 d = noisePosition - position();
    MonsterPhaseData2* p = phase();
    const float L = p ? p->listeningMultiplier : 1.0f;
    // The multiplier stretches distance, so a larger one makes the monster hear less: at 2, a
    // noise 6 units away needs a radius above 12. Height counts 1.25 times, and a noise below the
    // monster passes the height test with any positive radius.
    if (!(radius > glm::length(Flat(d)) * L) || !(radius > d.y * kVerticalHearing * L)) return;
    Actor* pl = player();
    if (!pl) return;
    const glm::vec3 pp = pl->transform()->position();
    // The noise position just decides whether the monster hears; what it walks to is the player's
    // position at that moment.
    _lastKnownPosition = pp;
    // A high value marks sight as long lost, so a charge doesn't go on tracking the player unless
    // extraVisionTime is above 100 or the player is seen again.
    _timeOutOfSight = kHeardOutOfSight;
    SendAgentTo(pp);
    // A charging monster keeps its state and simply gets the new target.
    if (currentState_ != MS::Charging) ChangeState(MS::GoingToSound);
}

// Holds the monster in place of a charge until the timer runs out. The test comes before the
// countdown, so Charging begins in the call after the one that uses up the time.
void Actor_MonsterAI::RunSawPlayer(float dt) {
    if (_sawPlayerTimer <= 0.0f) {
        ChangeState(MS::Charging);
        return;
    }
    if (Actor* p = player()) {
        glm::vec3 at;
        // The stored point changes only when a mesh point is found near the player; otherwise the
        // previous one is kept.
        if (NearestMeshPoint(p->transform()->position(), kTrackRadius, at)) _lastKnownPosition = at;
    }
    _sawPlayerTimer -= dt;
}

void Actor_MonsterAI::RunCharging(float dt) {
    // A cupcake outranks the player, even in the middle of a charge.
    if (CheckForCupcake()) return;
    Actor* p = player();
    if (_playerIsInFOV && _hasSightLineToPlayer)
        _timeOutOfSight = 0.0f;
    else
        _timeOutOfSight = std::min(kMaxOutOfSight, _timeOutOfSight + dt);
    MonsterPhaseData2* ph = phase();
    const float extraVision = ph ? ph->extraVisionTime : 0.0f;
    // With an extraVisionTime of 1.5 the target follows the player while seen and for 1.5 seconds
    // after. Then it freezes, and the monster runs to the last stored point.
    if (p && _timeOutOfSight < extraVision) {
        glm::vec3 at;
        if (NearestMeshPoint(p->transform()->position(), kTrackRadius, at)) _lastKnownPosition = at;
    }
    const Hiding hiding = PlayerHiding();
    glm::vec3 exitPos{0.0f};
    bool hasExit = false;
    if (hiding == Hiding::Hidden && _awareOfPlayerInHideable) {
        hasExit = HidingExit(exitPos);
        // The exit is measured where the agent can stand: its nearest mesh point.
        glm::vec3 onMesh;
        if (hasExit && NearestMeshPoint(exitPos, kTrackRadius, onMesh)) exitPos = onMesh;
    }
    // The agent gets a new target once per kPathRefresh instead of each frame. A known hiding
    // place sends it to the exit, since the hidden player is collected there.
    if (_pathfindingUpdateTimer <= 0.0f) {
        SendAgentTo(hasExit ? exitPos : _lastKnownPosition);
        _pathfindingUpdateTimer = kPathRefresh;
        float length = 0.0f;
        if (auto* agent = navMeshAgent()) {
            const auto path = agent->path();
            const auto& c = path.corners();
            for (size_t i = 1; i < c.size(); ++i)
                length += glm::length(Flat(c[i] - c[i - 1]));
        }
        navmeshDistanceToPlayer_ = length;
    } else {
        _pathfindingUpdateTimer -= dt;
    }
    // Reaching the last stored point without a catch means the trail is lost.
    auto lossTest = [&] {
        if (glm::distance(position(), _lastKnownPosition) <= kLossDistance) ChangeState(MS::LookingAround);
    };
    switch (hiding) {
        case Hiding::None:
            if (p && glm::distance(position(), p->transform()->position()) <= kChargeCatch &&
                _hasSightLineToPlayer && !BeingVacuumed())
                ChangeState(MS::EatingPlayer);
            else
                lossTest();
            break;
        case Hiding::Hidden:
            if (_awareOfPlayerInHideable) {
                // With no exit to go to, neither the catch nor the loss test runs, and the charge
                // goes on.
                if (!hasExit) break;
                // The agent stops its stopping distance short of the exit: that counts as there.
                auto* agent = navMeshAgent();
                // A stopping distance of 0.5 gives a reach of 0.51; with the minimum of 0.1 alone
                // the agent would halt before the catch could happen.
                const float reach =
                    std::max(kHideExitCatch, agent ? agent->stoppingDistance() + 0.01f : 0.0f);
                if (glm::distance(Flat(agentPosition()), Flat(exitPos)) <= reach && !BeingVacuumed())
                    ChangeState(MS::EatingPlayer);
            } else {
                lossTest();
            }
            break;
        // While the player is still moving in or out of a spot, the outcome is left open until the
        // hiding state settles.
        case Hiding::Transitioning:
            break;
    }
}

void Actor_MonsterAI::RunGoingForCupcake(float dt) {
    engine::GameObject* c = _currentCupcake.get();
    if (!c || c->destroyRequested()) {
        ChangeState(MS::LookingAround);
        return;
    }
    if (_pathfindingUpdateTimer <= 0.0f) {
        glm::vec3 at = c->transform()->position();
        NearestMeshPoint(c->transform()->position(), kCupcakeSampleRadius, at);
        SendAgentTo(at);
        _pathfindingUpdateTimer = kPathRefresh;
    } else {
        _pathfindingUpdateTimer -= dt;
    }
    auto* agent = navMeshAgent();
    // Arrival is measured to the agent's destination because the cupcake itself may lie off the
    // mesh, where the agent can't go.
    const glm::vec3 dest = agent ? agent->destination() : c->transform()->position();
    if (glm::distance(position(), dest) < kCupcakeReach) {
        ChangeState(MS::EatingCupcake);
        // Set after ChangeState so that this value stands, whatever the state change does to the
        // timer.
        _cupcakeTimer = 1.0f;
    }
}

void Actor_MonsterAI::RunEatingCupcake(float dt) {
    engine::GameObject* c = _currentCupcake.get();
    if (!c || c->destroyRequested()) {
        ChangeState(MS::LookingAround);
        return;
    }
    // This runs on each call while eating, not just the first, so the preparation has to bear
    // being repeated.
    if (links().prepareCupcakeForEating)
        links().prepareCupcakeForEating(c);
    else if (auto* cupcake = c->GetComponent<Interactable_Cupcake>())
        cupcake->PrepareForEating();
    _cupcakeTimer -= dt;
    const glm::vec3 body = _mesh ? _mesh->position() : position();
    const glm::vec3 mouth = body + glm::vec3(0.0f, kMouthHeight, 0.0f) + kMouthForward * bodyForward();
    engine::Transform* ct = c->transform();
    // The timer may pass 0 in this frame's step: the cupcake never turns inside out.
    const float k = std::max(0.0f, _cupcakeTimer);
    // The result feeds the next frame, so the pull builds up: factors 0.9 and then 0.8 leave 0.72
    // of the first distance. The scale shrinks in the same way, which makes the cupcake vanish
    // well before the full second is over.
    ct->setPosition(glm::mix(mouth, ct->position(), k));
    ct->setLocalScale(ct->localScale() * k);
    if (_cupcakeTimer <= 0.0f) {
        engine::Object::Destroy(c);
        ChangeState(MS::CupcakeDazed);
    }
}
