/*
 * Waits for the player's second cinematic to end, puts the secret's objects back, and then wakes
 * one group of props. Selection first initialises the listed groups, then takes the debug group or
 * a random one and subscribes to its secret event before activating it. When that event arrives,
 * the secret is passed on to the listed groups and the collider and effects objects swap states. A
 * flag lets this happen once.
 */
#include "world/wandering/wandering_props.h"

#include "actors/framework/actor_player.h"
#include "actors/player/actor_cinematic.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_mode_data.h"

ENGINE_REGISTER_TYPE(WanderingProps);

void WanderingProps::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_propGroups", _propGroups);
    a("_useDebugGroup", _useDebugGroup);
    a("_debugGroup", _debugGroup);
    a("_secretColliderObject", _secretColliderObject);
    a("_secretEffectsObject", _secretEffectsObject);
    a("_secretEventTriggers", _secretEventTriggers);
}

void WanderingProps::Start() {
    Actor* player = Actor_Player::player.get();
    if (!player) return;
    if (auto* cinematic = player->GetComponent<Actor_Cinematic>())
        cinematic->endCinematic2Event.AddListener(this, &WanderingProps::Cinematic2EndReceived);
}

void WanderingProps::Cinematic2EndReceived() {
    ResetSecret();
    SelectPropGroup();
}

void WanderingProps::ResetSecret() {
    if (_secretColliderObject) _secretColliderObject->SetActive(true);
    if (_secretEffectsObject) _secretEffectsObject->SetActive(false);
}

void WanderingProps::SelectPropGroup() {
    // Done before the practice check, so the groups are set up even when none is activated.
    for (auto& g : _propGroups)
        if (g) g->Initialize();
    const DifficultyModeData* mode = Difficulty::currentMode();
    if (mode && mode->id == DifficultyModeData::kPracticeId) {
        engine::Log::Info("Wandering Props: Disabling in Practice Difficulty");
        return;
    }
    WanderingPropGroup* group = nullptr;
    if (_useDebugGroup && _debugGroup) {
        group = _debugGroup.get();
        engine::Log::Info("Wandering Props: Activating debug prop: {}", group->gameObject()->name());
    } else {
        std::vector<WanderingPropGroup*> groups;
        for (auto& g : _propGroups)
            if (g) groups.push_back(g.get());
        if (groups.empty()) return;
        // Range leaves out its upper bound, so with 3 groups it gives 0, 1 or 2. The empty list
        // was turned away above, since it has no valid index.
        group = groups[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(groups.size())))];
        engine::Log::Info("Wandering Props: Activating prop: {}", group->gameObject()->name());
    }
    _currentGroup = group;
    group->secretActivatedEvent.AddListener(this, &WanderingProps::SecretActivatedReceived);
    group->ActivateGroup();
}

void WanderingProps::SecretActivatedReceived() {
    if (_secretActivated) return;
    // Set before the groups are told, so the event coming back from one of them during the loop
    // returns at once.
    _secretActivated = true;
    for (auto& g : _propGroups)
        if (g) g->ActivateSecret();
    Orvak::Common::GameEvents::GameEventManager::Execute(_secretEventTriggers);
    if (_secretColliderObject) _secretColliderObject->SetActive(false);
    if (_secretEffectsObject) _secretEffectsObject->SetActive(true);
}
