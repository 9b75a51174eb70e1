#pragma once
// The equipped skin of each kind (the loadout), saved as "customizations". The monster and the
// multitool read the current skins when they are created.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/save/save_chunk.h"
#include "engine/core/archive.h"
#include "engine/core/ref.h"
#include "systems/customization/customization_item_data.h"

class Customization {
  public:
    using CustomizationType = CustomizationItemData::CustomizationType;

    struct CustomizationItem {
        int type = 0;  // a CustomizationType
        std::string id;
        void Serialize(engine::Archive& a) {
            a("type", type);
            a("id", id);
        }
    };
    struct CustomizationInfo {
        std::vector<CustomizationItem> itemValues;
        void Serialize(engine::Archive& a) { a("itemValues", itemValues); }
    };

    // Start-up hook, before the first scene loads. With nothing stored nothing happens: the
    // scene's defaults component equips the default skins.
    static void Initialize();
    static void Load();
    static void Save();

    static void AssignCustomItem(const CustomizationItem& item);
    static void SetQuarbSkin(CustomizationItemData* skinData);
    static void SetMultitoolSkin(CustomizationItemData* skinData);
    static void UpdateType(CustomizationType type, const std::string& id);

    static CustomizationItemData* currentQuarbSkin() { return State().currentQuarbSkin.get(); }
    static CustomizationItemData* currentMultitoolSkin() { return State().currentMultitoolSkin.get(); }
    static const std::map<CustomizationType, CustomizationItem>& currentLoadout() {
        return State().currentLoadout;
    }
    static SaveChunk<CustomizationInfo>* chunk() { return State().chunk.get(); }

    static void Reset();

  private:
    struct StateData {
        std::map<CustomizationType, CustomizationItem> currentLoadout;
        engine::Ref<CustomizationItemData> currentQuarbSkin;
        engine::Ref<CustomizationItemData> currentMultitoolSkin;
        std::map<CustomizationType, void (*)(CustomizationItemData*)> customizationFunctions = {
            {CustomizationType::Quarb, &Customization::SetQuarbSkin},
            {CustomizationType::Multitool, &Customization::SetMultitoolSkin},
        };
        std::unique_ptr<SaveChunk<CustomizationInfo>> chunk;
    };
    static StateData& State();
    static void DataLoaded(const CustomizationInfo& info);
    // Puts the skin in its kind's slot without saving; false (logged) when it is no skin of `slot`.
    static bool Equip(CustomizationType slot, CustomizationItemData* skinData);
    static void Equip(CustomizationItemData* skinData);
};
