/*
 * Tracks which interactables are near the player and uses one of them on request. UpdateRange
 * first gathers the usable ones around a point, then brings the lasting list and the highlights in
 * line with it. The interact button and the tap both build a ray and end in PerformInteract, which
 * accepts only objects on that list. A cinematic empties the list and stops both ways in.
 */
#include "actors/player/actor_interaction.h"

#include <algorithm>
#include <cstring>

#include "actors/framework/actor.h"
#include "actors/player/actor_camera.h"
#include "actors/player/actor_input.h"
#include "common/spine/game_state.h"
#include "common/spine/layer_mask_database.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "world/interactables/highlight.h"

ENGINE_REGISTER_TYPE(Actor_Interaction);

namespace {

using Q = engine::QueryTriggerInteraction;

// Accepts null and objects without a Highlight, so callers can pass references whose object is
// gone.
void SetHighlight(Interactable* interactable, bool on) {
    if (!interactable) return;
    if (auto* h = interactable->GetComponent<Highlight>()) {
        if (on)
            h->EnableHighlight();
        else
            h->DisableHighlight();
    }
}

bool Contains(const std::vector<engine::Ref<Interactable>>& list, const Interactable* i) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<Interactable>& r) { return r.get() == i; });
}

// On these platforms the interact button is ignored here and use comes through
// TouchRaycastReceived.
bool TouchPlatform() {
    const char* p = engine::Application::platform();
    return std::strcmp(p, "Android") == 0 || std::strcmp(p, "IPhonePlayer") == 0;
}

}  // namespace

void Actor_Interaction::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("interactionRadius", interactionRadius);
    a("interactionRadiusPoint", interactionRadiusPoint);
    a("sphereCastRadius", sphereCastRadius);
}

void Actor_Interaction::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _camera = GetBehaviour<Actor_Camera>();
    _newObjectsInRange.reserve(kBufferSize);
    _objectsInRange.reserve(kBufferSize);
}

bool Actor_Interaction::CanInteract() {
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam;
}

void Actor_Interaction::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    if (GameState::gameplaySubstate == GameState::GameplaySubstate::Cinematic) {
        // Runs on each tick of the cinematic, so nothing stays lit; the first tick after it builds
        // the range afresh.
        ClearRange();
        return;
    }
    // Comes before the button check, because PerformInteract tests against the list as it stands
    // in this frame.
    UpdateRange();
    auto* input = _input.get();
    auto* system = input ? input->inputSystem_Character() : nullptr;
    auto* camera = _camera ? _camera->gameCamera() : nullptr;
    if (!TouchPlatform() && system && system->interact.onDown() && camera) {
        auto* t = camera->transform();
        PerformInteract(engine::Ray{t->position(), t->forward()});
    }
}

void Actor_Interaction::ClearRange() {
    for (auto& r : _objectsInRange)
        SetHighlight(r.get(), false);
    for (auto& r : _newObjectsInRange)
        SetHighlight(r.get(), false);
    _objectsInRange.clear();
    _newObjectsInRange.clear();
}

// Compares this tick's finds with the lasting list: what is gone loses its highlight, what is new
// gains one, and what stays is left alone, so its highlight is not restarted.
void Actor_Interaction::UpdateRange() {
    _newObjectsInRange.clear();
    // These are raw pointers, so none may linger from the last tick, when their colliders may
    // still have existed.
    _overlaps.fill(nullptr);
    auto* point = interactionRadiusPoint ? interactionRadiusPoint.get() : transform();
    // At most kBufferSize (30) colliders are reported, and an interactable with several colliders
    // uses several places.
    const int n = engine::Physics::OverlapSphereNonAlloc(point->position(), interactionRadius, _overlaps,
                                                         LayerMaskDatabase::interactable(), Q::Collide);
    Actor* player = actor.get();
    for (int i = 0; i < n; ++i) {
        auto* interactable = _overlaps[i] ? _overlaps[i]->GetComponent<Interactable>() : nullptr;
        // One entry per interactable, however many colliders it has.
        if (!interactable || Contains(_newObjectsInRange, interactable)) continue;
        // An object in reach that refuses the player is left out, so it also loses its highlight
        // below.
        if (interactable->CanInteract(player)) _newObjectsInRange.emplace_back(interactable);
    }
    // Backwards, because erase shifts later entries down: removing index 1 of 3 moves entry 2 to
    // place 1, and entry 2 has been checked already. Testing i before it is lowered ends the loop
    // at 0 without wrapping the unsigned index. References that have become null are dropped too.
    for (size_t i = _objectsInRange.size(); i-- > 0;) {
        Interactable* old = _objectsInRange[i].get();
        if (old && Contains(_newObjectsInRange, old)) continue;
        SetHighlight(old, false);
        _objectsInRange.erase(_objectsInRange.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (auto& r : _newObjectsInRange) {
        if (Contains(_objectsInRange, r.get())) continue;
        SetHighlight(r.get(), true);
        _objectsInRange.push_back(r);
    }
}

bool Actor_Interaction::InRange(const Interactable* interactable) const {
    return interactable && Contains(_objectsInRange, interactable);
}

// Reach is judged by the list from the latest UpdateBehaviour, as a tap does not refresh it.
void Actor_Interaction::TouchRaycastReceived(glm::vec2 screenPoint) {
    if (GameState::gameplaySubstate == GameState::GameplaySubstate::Cinematic) return;
    auto* camera = _camera ? _camera->gameCamera() : nullptr;
    if (!camera) return;
    const auto r = camera->ScreenPointToRay(screenPoint);
    PerformInteract(engine::Ray{r.origin, r.direction});
}

// Uses at most one object per call. The ray reaches 10 units, but a hit must also be in the range
// list, so something far off along the view does not respond.
void Actor_Interaction::PerformInteract(const engine::Ray& ray) {
    if (!CanInteract()) return;
    _spherecastHits.fill(engine::RaycastHit{});
    // The hits come nearest first.
    const int n =
        engine::Physics::SphereCastNonAlloc(ray, sphereCastRadius, _spherecastHits, kInteractDistance,
                                            LayerMaskDatabase::interactable(), Q::Collide);
    for (int i = 0; i < n; ++i) {
        auto* collider = _spherecastHits[i].collider.get();
        auto* interactable = collider ? collider->GetComponent<Interactable>() : nullptr;
        // A rejected hit does not end the search: if the nearest is out of range or covered, the
        // next one along the ray is tried.
        if (!interactable || !InRange(interactable) || !ObjectVisible(collider)) continue;
        // The object reacts first and listeners hear of it afterwards, so they see the state after
        // the interaction.
        interactable->Interact(actor.get());
        _interactEvent.Invoke(interactable);
        return;
    }
}

// Tests only the collider's point nearest to the eye, so an object counts as visible when that
// point is clear even if its centre is covered. Without a camera nothing is ruled out. Triggers
// are ignored, so an invisible volume on the ground layer does not block the view.
bool Actor_Interaction::ObjectVisible(const engine::Collider* collider) const {
    auto* camera = _camera ? _camera->gameCamera() : nullptr;
    if (!camera) return true;
    const glm::vec3 eye = camera->transform()->position();
    const glm::vec3 nearest = engine::Physics::ClosestPoint(eye, collider);
    return !engine::Physics::Linecast(eye, nearest, LayerMaskDatabase::ground(), Q::Ignore);
}
