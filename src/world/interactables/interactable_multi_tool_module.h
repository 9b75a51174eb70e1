#pragma once
// A multitool module lying in the world: using it puts the module into the player's multitool
// (swapping out the selected one when the slots are full) and removes the pickup.
#include "actors/multitool/multi_tool_module_data.h"
#include "world/interactables/interactable.h"

class Actor;

class Interactable_MultiToolModule : public Interactable {
    ENGINE_TYPE(Interactable_MultiToolModule, Interactable)
  public:
    engine::Ref<MultiToolModuleData> _moduleData;
    engine::Ref<engine::Template> _modulePrefab;  // not read

    // No base interaction: a pickup runs no triggers.
    void Interact(Actor* actor) override;
    void Serialize(engine::Archive& a) override;
};
