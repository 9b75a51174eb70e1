#pragma once
// The debug road of the older creatures ("OldAITest"): gives the player the slime vacuum, shows
// the monster through its transformation's instant appearance (the brain keeps its debug
// state), raises the older spawn events on F5 (object), F6 (noise) and F7 (automatic), the hide
// event on F8, sends the monster into a pursuit on F9, and logs every state change
// ("OldAI: <object> -> <State>") and vent escape of both creatures.
#include "actors/multitool/multi_tool_module_data.h"
#include "ai/older/actor_ai_base.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Actor_AI_Family;
class Actor_MonsterAIOld;

class Debug_OldAIDriver : public engine::Behaviour {
    ENGINE_TYPE(Debug_OldAIDriver, engine::Behaviour)
  public:
    engine::Ref<Actor_MonsterAIOld> _monster;
    engine::Ref<Actor_AI_Family> _family;
    engine::Ref<MultiToolModuleData> _startModule;

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Watch(Actor_AI_Base* brain);
    bool _prepared = false;
};
