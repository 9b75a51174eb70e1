/*
 * Plays the monster's sounds, taking the event paths for the current phase from the equipped skin.
 * State changes start one-shots, UpdateBehaviour repeats the growl during a charge and runs the
 * walk loop in the small phases, and the legs' foot step events play single steps. PlayerDistance
 * passed through Falloff sets a parameter on the loop and the volume of a step. _walkInstance and
 * _walkPlaying describe the loop together, so they are set and cleared as a pair.
 */
#include "ai/monster/actor_monster_sound.h"

#include <algorithm>

#include "actors/framework/actor_player.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/procedural_leg_placement2.h"
#include "common/utility/extra_math.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/customization/customization.h"
#include "systems/customization/quarb_skin_item_data.h"

ENGINE_REGISTER_TYPE(Actor_MonsterSound);

using MS = Actor_MonsterAI::MonsterState;
using Phases = DifficultyModeData::Phases;

namespace {
// Height counts more than ground distance, so a monster on another floor sounds further off: 3
// units up count as 12 for the loop and 6 for a step.
constexpr float kLoopVerticalScale = 4.0f;
constexpr float kStepVerticalScale = 2.0f;

bool Walks(MS s) {
    return s == MS::PatrollingToPoint || s == MS::Charging || s == MS::GoingToSound ||
           s == MS::GoingForCupcake || s == MS::MovingToVent;
}
}  // namespace

void Actor_MonsterSound::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _monster = GetBehaviour<Actor_Monster>();
    _monsterAI = GetBehaviour<Actor_MonsterAI>();
    if (_monster)
        _monster->changeMonsterPhaseEvent.AddListener(this, &Actor_MonsterSound::MonsterPhaseChangeReceived);
    if (_monsterAI) _monsterAI->changeStateEvent.AddListener(this, &Actor_MonsterSound::ChangeStateReceived);
    ListenToLegs();
}

void Actor_MonsterSound::ListenToLegs() {
    for (auto* leg : gameObject()->GetComponentsInChildren<ProceduralLegPlacement2>(true))
        leg->footStepEvent.AddListener(this, &Actor_MonsterSound::FootStepReceived);
}

// The phase's index in _monsterPhases selects the entry in the skin's soundEvents, so both lists
// must have the same order. The result is null without a skin, a phase or a matching entry, and it
// points into the skin, so it is fetched anew for each use.
const Actor_MonsterSound::PhaseEvents* Actor_MonsterSound::currentPhaseEvents() const {
    auto* skin = dynamic_cast<QuarbSkinItemData*>(Customization::currentQuarbSkin());
    Actor_Monster* m = _monster.get();
    if (!skin || !m || !m->currentMonsterPhase()) return nullptr;
    const auto& phases = m->_monsterPhases;
    for (size_t i = 0; i < phases.size() && i < skin->soundEvents.size(); ++i)
        if (phases[i].get() == m->currentMonsterPhase()) return &skin->soundEvents[i];
    return nullptr;
}

bool Actor_MonsterSound::SmallPhase() const {
    MonsterPhaseData2* p = _monster ? _monster->currentMonsterPhase() : nullptr;
    return p && (p->phase == Phases::Base || p->phase == Phases::Medium);
}

// With 3 units across, 1 up and a scale of 4, the result is 5. Without a player it is 0, which
// counts as right beside the monster.
float Actor_MonsterSound::PlayerDistance(float verticalScale) const {
    Actor* p = Actor_Player::player.get();
    if (!p) return 0.0f;
    glm::vec3 d = p->transform()->position() - transform()->position();
    d.y *= verticalScale;
    return glm::length(d);
}

// The distance becomes a curve input running from 1 at the monster down to 0 at the falloff
// distance: 5 units out of 20 give 0.75. The curve's result is kept from going below 0.
float Actor_MonsterSound::Falloff(float distance) const {
    // A falloff distance of 0 or less: full within it, nothing beyond.
    const float x = _slitherFalloffDistance > 0.0f ? Orvak::Common::Utility::ExtraMath::Map(
                                                         distance, 0.0f, _slitherFalloffDistance, 1.0f, 0.0f)
                                                   : (distance <= 0.0f ? 1.0f : 0.0f);
    return std::max(0.0f, Actor_MonsterAI::EvaluateCurve(_slitherFalloffCurve, x));
}

void Actor_MonsterSound::ChangeStateReceived(MS state) {
    const PhaseEvents* e = currentPhaseEvents();
    if (!e) return;
    switch (state) {
        case MS::SawPlayer:
            // The growl timer starts over with the roar, so the first growl comes a full
            // kGrowlInterval into the charge.
            _timeSinceRoar = 0.0f;
            PlayEvent(e->roarEvent);
            PlayEvent(e->alertEvent);
            break;
        case MS::EatingPlayer:
            PlayEvent(e->eatPlayerEvent);
            break;
        case MS::EatingCupcake:
            PlayEvent(e->eatCupcakeEvent);
            break;
        default:
            break;
    }
}

void Actor_MonsterSound::UpdateBehaviour() {
    if (!_monsterAI) return;
    const PhaseEvents* e = currentPhaseEvents();
    const MS state = _monsterAI->currentState();
    // Growls are handled before the phase test below, so they sound in the larger phases as well.
    if (state == MS::Charging) {
        _timeSinceRoar += engine::Time::deltaTime();
        if (_timeSinceRoar >= kGrowlInterval) {
            _timeSinceRoar = 0.0f;
            if (e) PlayEvent(e->growlEvent);
        }
    }
    if (!SmallPhase()) return;
    if (Walks(state) && e) {
        // The loop is started once; after that just its position and distance parameter follow the
        // monster each frame.
        if (!_walkPlaying) {
            _walkInstance = FMODEventManager::StartLoop(e->walkEvent);
            _walkPlaying = true;
        }
        _walkInstance.Set3DPosition(transform()->position());
        _walkInstance.SetParameterByName(kDistanceParameter, Falloff(PlayerDistance(kLoopVerticalScale)));
    } else if (!Walks(state) && _walkPlaying) {
        StopWalk();
    }
}

// May be called with no loop playing. The loop is stopped before the handle is cleared, since the
// handle is what reaches it.
void Actor_MonsterSound::StopWalk() {
    if (_walkPlaying) FMODEventManager::StopLoop(_walkInstance);
    _walkInstance = {};
    _walkPlaying = false;
}

void Actor_MonsterSound::MonsterPhaseChangeReceived(MonsterPhaseData2*) {
    ListenToLegs();
    // Must be read before StopWalk clears it; it tells whether the loop should start again with
    // the new phase's event.
    const bool was = _walkPlaying;
    StopWalk();
    const PhaseEvents* e = currentPhaseEvents();
    if (was && SmallPhase() && e) {
        _walkInstance = FMODEventManager::StartLoop(e->walkEvent);
        _walkPlaying = true;
    }
}

// Steps use the milder height scale and pass the falloff as volume, not as a parameter.
void Actor_MonsterSound::FootStepReceived() {
    if (const PhaseEvents* e = currentPhaseEvents())
        PlayEvent(e->walkEvent, Falloff(PlayerDistance(kStepVerticalScale)));
}

void Actor_MonsterSound::PlayEvent(const std::string& path) {
    if (path.empty()) return;
    FMODEventManager::PlayOneShot(path, gameObject());
}

// Makes its own instance so that a volume can be set, and releases it straight after the start
// because nothing here keeps the handle.
void Actor_MonsterSound::PlayEvent(const std::string& path, float volume) {
    auto* audio = engine::AudioEngine::Current();
    if (path.empty() || !audio) return;
    auto instance = audio->CreateInstance(path);
    instance.SetVolume(volume);
    instance.Set3DPosition(transform()->position());
    // Once: a phase's walk event is the slither loop as well as its step.
    instance.StartOnce();
    instance.Release();
}

void Actor_MonsterSound::OnDestroy() {
    // The loop's handle lives in this component, so after its destruction nothing here could stop
    // the sound.
    StopWalk();
    Super::OnDestroy();
}

void Actor_MonsterSound::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_slitherFalloffDistance", _slitherFalloffDistance);
    a("_slitherFalloffCurve", _slitherFalloffCurve);
}
