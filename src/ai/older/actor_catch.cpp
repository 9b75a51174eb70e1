/*
 * Decides on each update whether the monster has got the player and, if so, fires the configured
 * game events. The player's controller is looked up first; from then on CatchCheck filters from
 * cheap to dear: brain state, distance, a box cast, then the hiding test. The flag caught ends the
 * checking, and MonsterHideReceived lets it start again.
 */
#include "ai/older/actor_catch.h"

#include <fmt/format.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_player_movement.h"
#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/monster_phase_data.h"
#include "ai/older/monster_spawning.h"
#include "common/debug/hud_debug.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/quat.h"
#include "engine/physics/physics.h"

ENGINE_REGISTER_TYPE(Actor_Catch);

void Actor_Catch::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameEventTriggers", _gameEventTriggers);
    a("_distanceToCatch", _distanceToCatch);
    a("_layerMask", _layerMask);
}

void Actor_Catch::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    MonsterSpawning::monsterHideEvent().AddListener(this, &Actor_Catch::MonsterHideReceived);
}

void Actor_Catch::UpdateBehaviour() {
    // The player may not exist yet when references are assigned, so the lookup is repeated here
    // until it succeeds; the check itself starts on the update after that.
    if (!_targetCollider) {
        if (Actor* player = Actor_Player::player.get())
            if (auto* movement = player->GetBehaviour<Actor_PlayerMovement>())
                _targetCollider = movement->characterController();
        return;
    }
    if (!caught) CatchCheck();
}

void Actor_Catch::CatchCheck() {
    auto* ai = _ai.get();
    if (!ai) {
        if (!_loggedNoBrain)
            engine::Log::Warning("Actor_Catch \"{}\": no Actor_MonsterAIOld beside it; it catches nothing",
                                 gameObject()->name());
        _loggedNoBrain = true;
        return;
    }
    using State = Actor_AI_Base::ActorState;
    if (ai->currentState == State::Spawning || ai->currentState == State::Eating) return;
    auto* target = _targetCollider.get();
    auto* data = ai->currentMonsterPhaseData();
    if (!target || !data) return;
    const float d = glm::distance(transform()->position(), target->transform()->position());
    if (actor && actor->_debug)
        HUD_Debug::AddLine(fmt::format("Catch Distance: {} / {}", d, data->catchingRange));
    // Written as a negated test so that a NaN distance is turned away too.
    if (!(d <= data->catchingRange)) return;
    auto* own = gameObject()->GetComponent<engine::CharacterController>();
    const glm::vec3 centre = own ? own->bounds().center : transform()->position();
    const glm::vec3 forward = transform()->forward();
    // Zero yaw faces +z: a forward of (1, 0, 0) gives 90 degrees. The box is turned by this yaw
    // alone, so looking up or down does not tilt it.
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    glm::vec3 flat(forward.x, 0.0f, forward.z);
    // Facing straight up or down leaves no horizontal direction, and normalising a zero vector
    // would give NaN.
    if (glm::length(flat) < 1e-6f) return;
    flat = glm::normalize(flat);
    engine::RaycastHit hit;
    if (!engine::Physics::BoxCast(centre, glm::vec3(0.75f, 1.0f, 0.1f), flat, hit,
                                  engine::Quat::Euler(0.0f, yaw, 0.0f), _distanceToCatch, _layerMask))
        return;
    auto* collider = hit.collider.get();
    engine::Log::Info("Catch: object detected {}", collider ? collider->gameObject()->name() : std::string());
    // The cast has to report the player's own controller; any other collider reported instead
    // means no catch.
    if (collider != target || !CanCatch()) return;
    if (actor && actor->_debug) HUD_Debug::AddLine("Catching");
    Catch();
}

bool Actor_Catch::CanCatch() const {
    Actor* player = Actor_Player::player.get();
    auto* hide = player ? player->GetBehaviour<Actor_Hide>() : nullptr;
    // A player without Actor_Hide can always be caught.
    return !hide || hide->hidingState() == Actor_Hide::HidingState::None;
}

void Actor_Catch::Catch() {
    // Set before the events run, so a handler that looks at caught already sees it true.
    caught = true;
    Orvak::Common::GameEvents::GameEventManager::Execute(_gameEventTriggers);
}

void Actor_Catch::MonsterHideReceived() {
    caught = false;
}
