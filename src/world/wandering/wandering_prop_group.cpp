/*
 * Moves a prop between places while the player is far away, and counts how often it is searched. A
 * triggered place picks a destination and leaves the move pending; Update carries it out once both
 * ends are out of range. Each move opens the prop to one more counted find, and enough finds raise
 * the secret event. ActivateSecret is a separate call that ends the wandering and takes the prop
 * to its secret place. Initialize must come before ActivateGroup, since it subscribes the handlers
 * and draws the thresholds.
 */
#include "world/wandering/wandering_prop_group.h"

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(WanderingPropGroup);

using Orvak::Common::GameEvents::GameEventManager;

void WanderingPropGroup::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_prop", _prop);
    a("_startingPropLocation", _startingPropLocation);
    a("_secretPropLocation", _secretPropLocation);
    a("_propLocations", _propLocations);
    a("_transitionPrefab", _transitionPrefab);
    a("_transitionThresholdRange", _transitionThresholdRange);
    a("_secretThresholdRange", _secretThresholdRange);
    a("_transitionMinimumDistance", _transitionMinimumDistance);
    a("_secretEventTriggers", _secretEventTriggers);
}

// Rebuilds the list from the children and drops entries set by hand. Run it before Initialize,
// which subscribes only to places listed at that time.
void WanderingPropGroup::PopulateObjects() {
    _propLocations.clear();
    for (auto* l : gameObject()->GetComponentsInChildren<WanderingPropLocation>(true))
        _propLocations.emplace_back(l);
}

void WanderingPropGroup::Initialize() {
    if (_prop && _prop->searchable())
        _prop->searchable()->interactedEvent.AddListener(this, &WanderingPropGroup::PropInteractedReceived);
    for (auto& l : _propLocations) {
        if (!l) continue;
        l->wanderingPropTriggeredEvent.AddListener(this, &WanderingPropGroup::PropTriggeredReceived);
        // The places are deactivated before the starting one is switched on below, as that one may
        // be in this list too.
        l->Deactivate();
    }
    _transitionEventThreshold = _transitionThresholdRange.Draw();
    // The secret threshold is counted on top of the first: draws of 3 and 4 give thresholds of 3
    // and 7 finds.
    _secretEventThreshold = _transitionEventThreshold + _secretThresholdRange.Draw();
    _currentLocation = _startingPropLocation;
    if (_currentLocation) _currentLocation->gameObject()->SetActive(true);
    RelocateProp();
}

void WanderingPropGroup::ActivateGroup() {
    _isActive = true;
    if (!_currentLocation) _currentLocation = _startingPropLocation;
    if (_currentLocation) _currentLocation->Activate();
}

void WanderingPropGroup::PropTriggeredReceived() {
    // A further trigger while a move is pending is accepted and draws the destination again.
    if (!_isActive || _secretActivated) return;
    engine::Log::Info("Wandering Prop Event Received");
    // Only places that are neither where the prop stands nor where it started; drawing among
    // them (not drawing until one fits) keeps a group of two places from spinning forever.
    std::vector<WanderingPropLocation*> choices;
    for (auto& l : _propLocations)
        if (l && l.get() != _currentLocation.get() && l.get() != _startingPropLocation.get())
            choices.push_back(l.get());
    // With only a start and one other place, the prop can move once; from the second place no
    // choice is left.
    if (choices.empty()) {
        if (!_noDestinationLogged)
            engine::Log::Warning("Wandering Props: {} has no place to move to; the prop stays",
                                 gameObject()->name());
        _noDestinationLogged = true;
        return;
    }
    _nextLocation = choices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
    _transitionPending = true;
}

void WanderingPropGroup::Update() {
    if (_transitionPending) CheckPlayerDistance();
}

void WanderingPropGroup::CheckPlayerDistance() {
    // Both ends must be far from the player, so the prop neither leaves nor arrives close by.
    if (_nextLocation && OutOfPropRange(_currentLocation.get()) && OutOfPropRange(_nextLocation.get()))
        TransitionProps();
}

bool WanderingPropGroup::OutOfPropRange(const WanderingPropLocation* location) const {
    Actor* player = Actor_Player::player.get();
    // A missing player or place counts as in range, which holds the move back. The comparison is
    // strict: with a minimum of 10, a distance of exactly 10 still waits.
    if (!player || !location) return false;
    const float d = glm::distance(player->transform()->position(), location->transform()->position());
    return d > _transitionMinimumDistance;
}

void WanderingPropGroup::LeavePuff() const {
    if (!_transitionPrefab || !_currentLocation) return;
    engine::Engine::Current().scenes().Instantiate(
        _transitionPrefab->path(), _currentLocation->transform()->position() + glm::vec3(0, 0.5f, 0),
        glm::quat(1, 0, 0, 0));
}

void WanderingPropGroup::TransitionProps() {
    engine::Log::Info("Transitioning {}", gameObject()->name());
    _transitionPending = false;
    // Opens the new place to one counted find.
    _interactedAtLocation = false;
    ++_transitionCount;
    // The puff and the old place's transition need `_currentLocation` as it was, so both come
    // before the swap; RelocateProp needs the new one and comes after.
    LeavePuff();
    if (_currentLocation) _currentLocation->Transition();
    _currentLocation = _nextLocation;
    _nextLocation = nullptr;
    if (_currentLocation) _currentLocation->Activate();
    RelocateProp();
    CheckThreshold();
}

void WanderingPropGroup::RelocateProp() {
    if (!_prop || !_currentLocation) return;
    engine::Transform* place = _currentLocation->transform();
    engine::Transform* prop = _prop->transform();
    prop->SetParent(place, false);
    // Zero offset and the identity rotation (w comes first) put the prop exactly on its new
    // parent.
    prop->setLocalPosition(glm::vec3(0.0f));
    prop->setLocalRotation(glm::quat(1, 0, 0, 0));
}

// Prepares the searchable for another find after a move. With thresholds of 3 and 7, two finds
// bring a plain reset, three to six also reset the coins first, and from seven on it is left
// alone.
void WanderingPropGroup::CheckThreshold() {
    if (_transitionThresholdReached) return;
    if (_interactionCount >= _secretEventThreshold) {
        _transitionThresholdReached = true;
        return;
    }
    Interactable_Searchable* searchable = _prop ? _prop->searchable() : nullptr;
    if (!searchable) return;
    if (_interactionCount >= _transitionEventThreshold) searchable->ResetCoins(engine::Random::Range(1, 4));
    searchable->ResetSearchable();
}

void WanderingPropGroup::PropInteractedReceived() {
    // Repeated searches at one place count once, until the next move clears the flag.
    if (!_isActive || _interactedAtLocation) return;
    _interactedAtLocation = true;
    ++_interactionCount;
    engine::Log::Debug("Interacted with {} {} / {} / {} times",
                       _prop ? _prop->gameObject()->name() : std::string(), _interactionCount,
                       _transitionEventThreshold, _secretEventThreshold);
    if (engine::Random::value() < 0.33f && _currentLocation) _currentLocation->PlaySoundEffects();
    // Reaching the threshold cancels a pending move and stops further counting, then tells the
    // listeners. The secret list itself runs only in ActivateSecret.
    if (_interactionCount >= _secretEventThreshold) {
        _transitionThresholdReached = true;
        _isActive = false;
        _transitionPending = false;
        secretActivatedEvent.Invoke();
    }
}

void WanderingPropGroup::ActivateSecret() {
    if (_secretActivated) return;
    // Set before the triggers run, so a trigger that leads back here cannot run the list twice. It
    // also makes PropTriggeredReceived ignore the places, even if the group is activated again.
    _secretActivated = true;
    _isActive = false;
    _transitionPending = false;
    GameEventManager::Execute(_secretEventTriggers);
    // The triggers have run by now even when there is no secret place; the prop then stays put.
    if (!_secretPropLocation) return;
    // Must come before the location changes, so the puff appears where the prop was.
    LeavePuff();
    _currentLocation = _secretPropLocation;
    // The secret place must show, or the prop would vanish under an inactive object.
    _currentLocation->gameObject()->SetActive(true);
    RelocateProp();
}
