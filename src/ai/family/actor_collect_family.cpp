#include "ai/family/actor_collect_family.h"

#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "ai/family/actor_family_ai.h"
#include "ai/family/actor_family_member.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_trigger.h"
#include "common/utility/extension_functions.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_CollectFamily);

using engine::Mathf;
using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventTrigger;

namespace {
// One frame of progress over `duration` seconds; a duration of 0 or less is done at once.
float StepProgress(float t, float target, float duration, float dt) {
    return duration > 0.0f ? Mathf::MoveTowards(t, target, dt / duration) : target;
}
engine::Transform* NozzleOfPlayer() {
    Actor* player = Actor_Player::player.get();
    auto* tool = player ? player->GetBehaviour<Actor_MultiTool>() : nullptr;
    auto* ref = tool ? tool->multiToolObjectReference() : nullptr;
    return ref ? ref->genericFxPos.get() : nullptr;
}
}  // namespace

void Actor_CollectFamily::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_vacuumable", _vacuumable);
    a("_toolParentTransform", _toolParentTransform);
    a("_nozzleTransform", _nozzleTransform);
    a("_tankTransform", _tankTransform);
    a("_nozzleAnimationScale", _nozzleAnimationScale);
    a("_collectTravelAnimationDuration", _collectTravelAnimationDuration);
    a("_collectWaitAnimationDuration", _collectWaitAnimationDuration);
    a("_collectAnimationScaleCurve", _collectAnimationScaleCurve);
    a("_collectAnimationMotionCurve", _collectAnimationMotionCurve);
}

void Actor_CollectFamily::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _family = GetBehaviour<Actor_FamilyMember>();
    if (auto* v = _vacuumable.get()) {
        v->vacuumCompleteEvent.AddListener(this, &Actor_CollectFamily::StartCollectRoutine);
        v->vacuumingEvent.AddListener(this, &Actor_CollectFamily::VacuumingReceived);
    }
}

void Actor_CollectFamily::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    _multitoolNozzleTransform = NozzleOfPlayer();
    // The tool parent is moved onto the nozzle: it must not move with the member it pulls.
    if (auto* parent = _toolParentTransform.get(); parent && parent->IsChildOf(transform()))
        parent->SetParent(nullptr, true);
}

void Actor_CollectFamily::TerminateBehaviour() {
    Super::TerminateBehaviour();
    if (auto* parent = _toolParentTransform.get(); parent && !parent->IsChildOf(transform()))
        engine::Object::Destroy(parent->gameObject());
}

void Actor_CollectFamily::UpdateBehaviour() {
    isVacuuming = vacuumedThisFrame_;
    vacuumedThisFrame_ = false;
}

void Actor_CollectFamily::VacuumingReceived() {
    vacuumedThisFrame_ = true;
}

void Actor_CollectFamily::StartCollectRoutine() {
    StopCollectRoutine();
    // A member made before the tool had its skin finds the nozzle now.
    if (!_multitoolNozzleTransform) _multitoolNozzleTransform = NozzleOfPlayer();
    if (!_multitoolNozzleTransform) {
        FinishWithoutFlight();
        return;
    }
    isCollecting = true;
    _collectRoutine = StartCoroutine(CollectRoutine());
}

void Actor_CollectFamily::StopCollectRoutine() {
    if (_collectRoutine) StopCoroutine(_collectRoutine);
    _collectRoutine = {};
    isCollecting = false;
}

void Actor_CollectFamily::FinishWithoutFlight() {
    engine::Log::Warning(
        "Actor_CollectFamily \"{}\": the player has no multitool nozzle; collected without the flight",
        gameObject()->name());
    CollectFamilyMember();
    if (actor) actor->gameObject()->SetActive(false);
}

void Actor_CollectFamily::FollowMultitoolTransform() {
    auto* parent = _toolParentTransform.get();
    auto* nozzle = _multitoolNozzleTransform.get();
    if (parent && nozzle) parent->SetPositionAndRotation(nozzle->position(), nozzle->rotation());
}

void Actor_CollectFamily::CollectFamilyMember() {
    if (!_family || _collected) return;
    _collected = true;
    auto* db = GameEventDatabase::instance();
    if (!db || !db->collectFamilyEvent) return;
    GameEventTrigger trigger;
    trigger.gameEventData = db->collectFamilyEvent;
    trigger.objects.push_back({"FamilyMember", _family->familyMember()});
    trigger.Trigger(true);
}

engine::Routine Actor_CollectFamily::CollectRoutine() {
    engine::Transform* t = transform();
    // The points the member hangs at and disappears into; the tool's own point stands in for a
    // template without them.
    auto nozzle = [this] {
        return _nozzleTransform ? _nozzleTransform.get() : _multitoolNozzleTransform.get();
    };
    auto tank = [this, nozzle] { return _tankTransform ? _tankTransform.get() : nozzle(); };

    FollowMultitoolTransform();
    _collectStartingPosition = t->position();
    _collectStartingRotation = t->rotation();
    _collectStartingScale = t->localScale();
    _collectTimer = 0.0f;
    while (_collectTimer < 1.0f) {
        FollowMultitoolTransform();
        if (engine::Transform* n = nozzle()) {
            t->setPosition(
                glm::mix(_collectStartingPosition, n->position(),
                         Actor_FamilyAI::EvaluateCurve(_collectAnimationMotionCurve, _collectTimer)));
            t->setRotation(glm::normalize(
                glm::lerp(_collectStartingRotation, n->rotation(), glm::clamp(_collectTimer, 0.0f, 1.0f))));
        }
        t->setLocalScale(glm::mix(_collectStartingScale, _nozzleAnimationScale,
                                  Actor_FamilyAI::EvaluateCurve(_collectAnimationScaleCurve, _collectTimer)));
        _collectTimer =
            StepProgress(_collectTimer, 1.1f, _collectTravelAnimationDuration, engine::Time::deltaTime());
        // The duration's value in seconds is compared with the progress: with travels under 2 s
        // the member is drawn over the tool from part-way on.
        if (!_shiftedLayer && _collectTimer > 0.5f * _collectTravelAnimationDuration) {
            _shiftedLayer = true;
            Orvak::Common::Utility::ExtensionFunctions::SetLayerRecursively(gameObject(), kFlightLayer);
        }
        co_await engine::WaitNextFrame{};
    }
    vacuumCompleteEvent.Invoke();

    _collectTimer = 0.0f;
    while (_collectTimer < 1.0f) {
        FollowMultitoolTransform();
        if (engine::Transform* n = nozzle()) t->SetPositionAndRotation(n->position(), n->rotation());
        _collectTimer =
            StepProgress(_collectTimer, 1.0f, _collectWaitAnimationDuration, engine::Time::deltaTime());
        co_await engine::WaitNextFrame{};
    }

    _collectTimer = 0.0f;
    while (_collectTimer < 1.0f) {
        FollowMultitoolTransform();
        engine::Transform* n = nozzle();
        if (engine::Transform* k = tank(); n && k) {
            t->setPosition(
                glm::mix(n->position(), k->position(),
                         Actor_FamilyAI::EvaluateCurve(_collectAnimationMotionCurve, _collectTimer)));
            t->setRotation(k->rotation());
        }
        t->setLocalScale(glm::mix(_nozzleAnimationScale, glm::vec3(0.0f),
                                  Actor_FamilyAI::EvaluateCurve(_collectAnimationScaleCurve, _collectTimer)));
        _collectTimer = StepProgress(_collectTimer, 1.0f, kTankDuration, engine::Time::deltaTime());
        co_await engine::WaitNextFrame{};
    }

    CollectFamilyMember();
    isCollecting = false;
    _collectRoutine = {};
    if (actor) actor->gameObject()->SetActive(false);
}
