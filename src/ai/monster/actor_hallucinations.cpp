/*
 * Drives one global shader value from the monster's state and its path distance to the player.
 * Each update first decides whether the effect is on, then damps the weight toward its target and
 * publishes it, so a change of state counts in the same frame. The end of a catch skips the
 * damping.
 */
#include "ai/monster/actor_hallucinations.h"

#include <algorithm>

#include "actors/framework/actor_player.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"

ENGINE_REGISTER_TYPE(Actor_Hallucinations);

using MS = Actor_MonsterAI::MonsterState;

namespace {
constexpr float kRiseTime = 0.5f;
constexpr float kFallTime = 4.0f;
}  // namespace

void Actor_Hallucinations::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAI>();
    // The player must already be published here, or the catch's end is not heard.
    if (Actor* p = Actor_Player::player.get())
        if (auto* caught = p->GetBehaviour<Actor_Caught>())
            caught->playerCaughtEndEvent.AddListener(this, &Actor_Hallucinations::CaughtReceived);
}

void Actor_Hallucinations::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    _currentWeight = _weightVelocity = 0.0f;
    engine::Shader::SetGlobalFloat(kStrength, 0.0f);
}

void Actor_Hallucinations::SetEffectActive() {
    if (!_ai) return;
    switch (_ai->currentState()) {
        case MS::SpawningFromObject:
        case MS::SawPlayer:
        case MS::Charging:
        case MS::EatingPlayer:
            _effectActive = true;
            break;
        case MS::Hidden:
        case MS::PatrollingToPoint:
            _effectActive = false;
            break;
        // Other states leave the flag alone: LookingAround keeps the effect on if it was on, and
        // off if it was off.
        default:
            break;
    }
}

void Actor_Hallucinations::SetVolumeWeight(float dt) {
    float target = 0.0f;
    if (_effectActive && _ai) {
        // A range of 0 or less: the effect is full or nothing.
        const float d = _ai->navmeshDistanceToPlayer();
        // With a range of 20, a path of 5 gives 0.75 and one of 20 or more gives 0.
        target =
            _effectRange > 0.0f ? std::clamp(1.0f - d / _effectRange, 0.0f, 1.0f) : (d > 0.0f ? 0.0f : 1.0f);
    }
    _currentWeight = engine::Mathf::SmoothDamp(_currentWeight, target, _weightVelocity,
                                               _effectActive ? kRiseTime : kFallTime, dt);
    engine::Shader::SetGlobalFloat(kStrength, _currentWeight);
}

void Actor_Hallucinations::UpdateBehaviour() {
    SetEffectActive();
    SetVolumeWeight(engine::Time::deltaTime());
}

void Actor_Hallucinations::CaughtReceived() {
    _effectActive = false;
    // The velocity is cleared with the weight, or the damping would carry on at its old speed.
    _currentWeight = _weightVelocity = 0.0f;
    engine::Shader::SetGlobalFloat(kStrength, 0.0f);
}

// Weights the height difference before measuring: an offset of (3, 2, 0) with a multiplier of 2
// becomes (3, 4, 0), length 5.
float Actor_Hallucinations::DistanceWithAdjustedY(const glm::vec3& a, const glm::vec3& b, float yMultiplier) {
    glm::vec3 d = b - a;
    d.y *= yMultiplier;
    return glm::length(d);
}

void Actor_Hallucinations::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_effectRange", _effectRange);
}
