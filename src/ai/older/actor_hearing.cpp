/*
 * Turns noise game events into heardNoise and lastNoisePosition. Each event has to pass a
 * straight-line test and then a walking-distance test against the same reach. UpdateBehaviour
 * drops the flag again, while the position stays until the next heard noise. The listener added
 * with the references is removed in OnDestroy.
 */
#include "ai/older/actor_hearing.h"

#include <glm/geometric.hpp>

#include "actors/framework/actor_player.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Hearing);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

void Actor_Hearing::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_baseNoiseMultiplier", _baseNoiseMultiplier);
    a("_baseHearingRange", _baseHearingRange);
}

void Actor_Hearing::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    if (auto* db = GameEventDatabase::instance(); db && db->makeNoiseEvent)
        GameEventManager::AddListener(db->makeNoiseEvent.get(), this, &Actor_Hearing::MakeNoiseEventReceived);
}

void Actor_Hearing::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
}

void Actor_Hearing::OnDestroy() {
    if (auto* db = GameEventDatabase::instance(); db && db->makeNoiseEvent)
        GameEventManager::RemoveListener(db->makeNoiseEvent.get(), this,
                                         &Actor_Hearing::MakeNoiseEventReceived);
}

void Actor_Hearing::MakeNoiseEventReceived(const GameEventInfo& info) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Actor* player = Actor_Player::player.get();
    if (!player) return;
    // An Amount of 6 with a _baseHearingRange of 1 reaches 6 metres.
    const float reach = info.GetFloat("Amount") * _baseHearingRange;
    const glm::vec3 playerPosition = player->transform()->position();
    // No path is shorter than the straight line, so this test spares the path query for a player
    // who is too far away in any case.
    if (glm::distance(transform()->position(), playerPosition) > reach) return;
    if (CalculateNoiseDistance() > reach) return;
    heardNoise = true;
    lastNoisePosition = playerPosition;
}

float Actor_Hearing::CalculateNoiseDistance() {
    Actor* player = Actor_Player::player.get();
    if (!player) return 0.0f;
    engine::NavMesh::CalculatePath(transform()->position(), player->transform()->position(),
                                   engine::NavMesh::kAllAreas, _soundPath);
    // A result of 0 passes the caller's test, so with no path the straight-line distance alone
    // decides.
    if (_soundPath.status() == engine::NavMeshPathStatus::PathInvalid) return 0.0f;
    const auto& corners = _soundPath.corners();
    float distance = 0.0f;
    // Corners (0,0,0), (3,0,0) and (3,0,4) add up to 3 + 4 = 7, although the straight line is 5;
    // with a reach of 6 that noise is not heard.
    for (size_t i = 1; i < corners.size(); ++i)
        distance += glm::distance(corners[i - 1], corners[i]);
    return distance;
}
