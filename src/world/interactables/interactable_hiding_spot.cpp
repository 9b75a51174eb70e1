/*
 * Admits a player who uses the spot from in front, passes them to their hiding behaviour and runs
 * the exit triggers when they leave or are caught. Interact stores that behaviour for CanInteract
 * and GetExitPos, which find none before the first use. `occupied_` links the entry to both ways
 * out: Exit clears it at once, and a catch is acted on only while it is set.
 */
#include "world/interactables/interactable_hiding_spot.h"

#include <limits>

#include "actors/framework/actor.h"
#include "actors/player/actor_camera.h"
#include "actors/player/actor_hide.h"
#include "ai/monster/actor_caught.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"

ENGINE_REGISTER_TYPE(Interactable_HidingSpot);

void Interactable_HidingSpot::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_exitGameEventTriggers", _exitGameEventTriggers);
    a("_hidePos", _hidePos);
    a("_exitPos", _exitPos);
    a("_connections", _connections);
    a("_entryDelay", _entryDelay);
    a("_exitDelay", _exitDelay);
}

bool Interactable_HidingSpot::CanInteract(Actor* actor) {
    // The behaviour is the one kept from the last use, so this spot refuses while that player is
    // in any hiding state, even one begun at another spot.
    if (auto* hide = _actorHide.get(); hide && hide->hidingState() != Actor_Hide::HidingState::None)
        return false;
    return Interactable::CanInteract(actor);
}

void Interactable_HidingSpot::Interact(Actor* actor) {
    if (!actor) return;
    // Only from in front: the flattened angle between the spot's forward and the way to the player.
    glm::vec3 forward = transform()->forward();
    glm::vec3 toPlayer = actor->transform()->position() - transform()->position();
    forward.y = 0.0f;
    toPlayer.y = 0.0f;
    // Height is ignored. A player 3 m ahead and 2 m to the side stands at about 34 degrees and may
    // enter; 3 m ahead and 3 m to the side is 45 degrees and is refused.
    if (!(engine::Vec::Angle(forward, toPlayer) < kFacingAngle)) return;
    Interactable::Interact(actor);
    _actorHide = actor->GetBehaviour<Actor_Hide>();
    auto* hide = _actorHide.get();
    if (hide && hide->CanHide()) {
        hide->Hide(this);
        // Hide's outcome is read back from the behaviour: the spot counts as occupied only if it
        // was accepted and the player can no longer start hiding.
        occupied_ = hide->hidingSpot() == this && !hide->CanHide();
    }
    // Added even when hiding did not begin, and kept after the player leaves, so the handler has
    // to check `occupied_` itself.
    if (auto* caught = actor->GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Interactable_HidingSpot::PlayerCaughtReceived);
}

engine::Transform* Interactable_HidingSpot::GetExitPos() const {
    engine::Transform* best = _exitPos.get();
    auto* hide = _actorHide.get();
    if (!hide || _connections.empty()) return best;
    auto* cam = hide->actor ? hide->actor->GetBehaviour<Actor_Camera>() : nullptr;
    engine::Camera* camera = cam ? cam->gameCamera() : nullptr;
    if (!camera) return best;
    const glm::vec3 eye = camera->transform()->position();
    const glm::vec3 look = camera->transform()->forward();
    // This spot's own exit sets the angle to beat; without one, the maximum lets the first linked
    // exit win. With the own exit at 50 degrees and links at 30 and 70, the one at 30 is chosen.
    float bestAngle =
        best ? engine::Vec::Angle(look, best->position() - eye) : std::numeric_limits<float>::max();
    for (const auto& link : _connections) {
        auto* spot = link.get();
        auto* exit = spot ? spot->_exitPos.get() : nullptr;
        if (!exit) continue;
        const float angle = engine::Vec::Angle(look, exit->position() - eye);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = exit;
        }
    }
    return best;
}

void Interactable_HidingSpot::Exit() {
    occupied_ = false;
    Orvak::Common::GameEvents::GameEventManager::Execute(_exitGameEventTriggers);
}

void Interactable_HidingSpot::PlayerCaughtReceived() {
    if (!occupied_) return;
    // Cleared before the wait, so a second catch event during the delay does not start another
    // routine.
    occupied_ = false;
    StartCoroutine(CaughtRoutine());
}

engine::Routine Interactable_HidingSpot::CaughtRoutine() {
    co_await engine::WaitForSeconds{kCaughtTriggerDelay};
    Orvak::Common::GameEvents::GameEventManager::Execute(_exitGameEventTriggers);
}
