#pragma once
// A monster skin: the sound events and the model template of each monster phase, in the order
// of the monster's phase list.
#include <vector>

#include "ai/monster/actor_monster_sound.h"
#include "systems/customization/customization_item_data.h"

class QuarbSkinItemData : public CustomizationItemData {
    ENGINE_TYPE(QuarbSkinItemData, CustomizationItemData)
  public:
    QuarbSkinItemData() { type = CustomizationType::Quarb; }

    std::vector<Actor_MonsterSound::PhaseEvents> soundEvents;
    std::vector<engine::Ref<engine::Template>> phasePrefabs;

    void Equip() override;

    void Serialize(engine::Archive& a) override;
};
