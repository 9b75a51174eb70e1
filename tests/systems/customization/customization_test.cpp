/*
 * Checks how the equipped skins are loaded, defaulted, replaced and stored, using the game's own
 * customization database. StartUp brings in the stored profile, and entering the boot scene then
 * lets the defaults component fill a loadout that is still empty, so the order of these two calls
 * decides what a test sees. Results are read from the current skins, from the stored JSON text
 * and, for granted items, from the inventory.
 */
#include "systems/customization/customization.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "systems/customization/customization_database.h"
#include "systems/customization/quarb_skin_item_data.h"
#include "systems/inventory/inventory.h"
#include "systems/profile_fixture.h"

namespace {

// The stored record is compared as whole text, so the order of the entries counts as well: type 0
// is the multitool, type 1 the quarb.
constexpr const char* kDefaults =
    R"({"itemValues":[{"type":0,"id":"multitool_default"},{"type":1,"id":"quarb_default"}]})";

class CustomizationTest : public quarb_test::ProfileTest {
  protected:
    // The boot scene carries the defaults component.
    void EnterBootScene() {
        auto menu = eng().scenes().LoadScene("Boot");
        ASSERT_TRUE(menu.ok()) << menu.error();
    }
    // The item is built with 0 even for quarb ids, and "quarb_frost" is still found, so the id
    // alone picks the entry. An unknown id gives null.
    static CustomizationItemData* Skin(const std::string& id) {
        Customization::CustomizationItem item{0, id};
        return CustomizationDatabase::GetItemData(&item);
    }
};

TEST_F(CustomizationTest, FirstStartEquipsAndGrantsTheDefaultSkins) {
    StartUp();
    // StartUp alone equips nothing; the defaults come with the boot scene.
    EXPECT_EQ(Customization::currentMultitoolSkin(), nullptr);
    EXPECT_FALSE(HasStored("customizations")) << "nothing stored, nothing happens";
    EnterBootScene();
    EXPECT_EQ(Stored("customizations"), kDefaults);
    EXPECT_EQ(Inventory::GetItemCount("multitool_default"), 1);
    EXPECT_EQ(Inventory::GetItemCount("quarb_default"), 1);
    ASSERT_NE(Customization::currentQuarbSkin(), nullptr);
    EXPECT_EQ(Customization::currentQuarbSkin()->id, "quarb_default");
    // The inventory record lists other items too, so only the one entry is searched for.
    EXPECT_NE(Stored("inventory").find(R"({"id":"quarb_default","value":1})"), std::string::npos);
}

TEST_F(CustomizationTest, EquippingReplacesTheEntryOfItsKind) {
    StartUp();
    EnterBootScene();
    auto* frost = Skin("quarb_frost");
    ASSERT_NE(frost, nullptr);
    frost->Equip();
    // Pointers are compared: the current skin is the database's own object, not a copy of it.
    EXPECT_EQ(Customization::currentQuarbSkin(), frost);
    EXPECT_EQ(Stored("customizations"),
              R"({"itemValues":[{"type":0,"id":"multitool_default"},{"type":1,"id":"quarb_frost"}]})");
    // Equipping the other kind must replace its entry as well; appending would make the loadout
    // three long.
    Skin("multitool_gold")->Equip();
    EXPECT_EQ(Customization::currentLoadout().size(), 2u);
    EXPECT_EQ(Customization::currentMultitoolSkin()->id, "multitool_gold");
}

TEST_F(CustomizationTest, AStoredLoadoutIsEquippedBeforeTheFirstScene) {
    const std::string stored =
        R"({"itemValues":[{"type":0,"id":"multitool_gold"},{"type":1,"id":"quarb_frost"}]})";
    Store("customizations", stored);
    StartUp();
    ASSERT_NE(Customization::currentMultitoolSkin(), nullptr);
    EXPECT_EQ(Customization::currentMultitoolSkin()->id, "multitool_gold");
    EXPECT_EQ(Customization::currentQuarbSkin()->id, "quarb_frost");
    EnterBootScene();
    EXPECT_EQ(Stored("customizations"), stored) << "the defaults component leaves it alone";
    // A count of 0 shows that a stored loadout also keeps the default skins from being granted.
    EXPECT_EQ(Inventory::GetItemCount("multitool_default"), 0);
}

TEST_F(CustomizationTest, TheDatabaseHoldsBothKindsWithTheirDefaults) {
    auto* db = CustomizationDatabase::instance();
    ASSERT_NE(db, nullptr);
    ASSERT_GE(db->multitoolSkins.size(), 2u);
    ASSERT_GE(db->quarbSkins.size(), 2u);
    for (auto& offer : db->multitoolSkins)
        EXPECT_EQ(dynamic_cast<CustomizationItemData*>(offer->itemData.get())->type,
                  CustomizationItemData::CustomizationType::Multitool);
    for (auto& offer : db->quarbSkins) {
        auto* skin = dynamic_cast<QuarbSkinItemData*>(offer->itemData.get());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->type, CustomizationItemData::CustomizationType::Quarb);
        EXPECT_EQ(skin->soundEvents.size(), 4u) << "one per monster phase";
    }
    // The default skin is expected at the front of the list, so reordering the offers would break
    // this check.
    EXPECT_EQ(db->multitoolSkins.front()->cost, 0.0f) << "the default skin is free";
    // Both a null item and an unknown id are answered with null, so callers have to test the
    // result.
    EXPECT_EQ(CustomizationDatabase::GetItemData(nullptr), nullptr);
    EXPECT_EQ(Skin("unknown"), nullptr);
}

}  // namespace
