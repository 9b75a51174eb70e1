/*
 * Attaches log lines to the creatures' events at the start, prepares the scene once a player
 * exists, and then turns key presses into spawn, hide and pursuit requests. Spawn and hide go
 * through the static events of the spawn control, while the pursuit is asked of the monster's
 * brain directly. The creature and module references are optional, and a missing one is skipped.
 */
#include "ai/older/debug_old_ai_driver.h"

#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "ai/older/actor_ai_family.h"
#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/actor_transformation.h"
#include "ai/older/monster_spawning.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"

ENGINE_REGISTER_TYPE(Debug_OldAIDriver);

using State = Actor_AI_Base::ActorState;

void Debug_OldAIDriver::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_monster", _monster);
    a("_family", _family);
    a("_startModule", _startModule);
}

// Logs the current state at once because the event reports only later changes. The name is
// captured by value, so the listener does not have to ask the brain for it when the state changes.
void Debug_OldAIDriver::Watch(Actor_AI_Base* brain) {
    if (!brain) return;
    const std::string name = brain->ObjectName();
    engine::Log::Info("OldAI: {} -> {}", name, Actor_AI_Base::StateName(brain->currentState));
    brain->stateChangedEvent.AddListener(Orvak::Common::Utility::SecureEvent<State>::Bind(
        this, brain,
        [name](State s) { engine::Log::Info("OldAI: {} -> {}", name, Actor_AI_Base::StateName(s)); }));
}

// The two vent events differ in their arguments: the monster's carries the vent position, the
// family member's carries nothing, so each needs its own listener type.
void Debug_OldAIDriver::Start() {
    Watch(_monster.get());
    Watch(_family.get());
    if (auto* monster = _monster.get()) {
        const std::string name = monster->ObjectName();
        monster->ventEscapeEvent.AddListener(Orvak::Common::Utility::SecureEvent<glm::vec3>::Bind(
            this, &monster->ventEscapeEvent, [name](glm::vec3 p) {
                engine::Log::Info("OldAI: {} escapes into the vent at ({:.1f}, {:.1f}, {:.1f})", name, p.x,
                                  p.y, p.z);
            }));
    }
    if (auto* family = _family.get()) {
        const std::string name = family->ObjectName();
        family->ventEscapeEvent.AddListener(Orvak::Common::Utility::SecureEvent<>::Bind(
            this, &family->ventEscapeEvent,
            [name] { engine::Log::Info("OldAI: {} escapes into a vent", name); }));
    }
}

void Debug_OldAIDriver::Update() {
    // The player may not exist in the first frames, so this waits for one. The flag is set before
    // the other checks, which makes it a single attempt: a missing tool, module or monster is not
    // tried again later. The first appearance calls the transformation directly, so the spawn
    // event is not raised for it.
    if (!_prepared && Actor_Player::player) {
        _prepared = true;
        if (auto* tool = Actor_Player::player->GetBehaviour<Actor_MultiTool>(); tool && _startModule)
            tool->InteractWithModule(_startModule.get(), Actor_Player::player->transform()->position());
        // Shown at once; the brain stays in the state it started in.
        if (auto* monster = _monster.get())
            if (auto* t = monster->actor ? monster->actor->GetBehaviour<Actor_Transformation>() : nullptr)
                t->SpawnReceived(MonsterSpawning::SpawnType::Auto);
    }
    using engine::KeyCode;
    // A hidden monster is switched off; a spawn wakes it first.
    const bool spawn = engine::Input::GetKeyDown(KeyCode::F5) || engine::Input::GetKeyDown(KeyCode::F6) ||
                       engine::Input::GetKeyDown(KeyCode::F7);
    // Must stay ahead of the event calls below, so that the monster's object is already switched
    // on when its listeners are called.
    if (auto* monster = _monster.get(); spawn && monster && monster->actor)
        monster->actor->gameObject()->SetActive(true);
    if (engine::Input::GetKeyDown(KeyCode::F5))
        MonsterSpawning::monsterSpawnEvent().Invoke(MonsterSpawning::SpawnType::Object);
    if (engine::Input::GetKeyDown(KeyCode::F6))
        MonsterSpawning::monsterSpawnEvent().Invoke(MonsterSpawning::SpawnType::Noise);
    if (engine::Input::GetKeyDown(KeyCode::F7))
        MonsterSpawning::monsterSpawnEvent().Invoke(MonsterSpawning::SpawnType::Auto);
    // Comes after the spawn keys, so pressing F5 and F8 in the same frame raises the spawn first
    // and the hide second.
    if (engine::Input::GetKeyDown(KeyCode::F8)) MonsterSpawning::monsterHideEvent().Invoke();
    // Changes the brain's state only; unlike the spawn keys it does not switch the object on.
    if (engine::Input::GetKeyDown(KeyCode::F9))
        if (auto* monster = _monster.get()) monster->ChangeState(State::Pursuing);
}
