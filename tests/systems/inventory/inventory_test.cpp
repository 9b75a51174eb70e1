/*
 * Checks the inventory's counts, its stored record and the events it raises, along with the
 * catalogue of items that feeds it. StartUp loads the profile and lists the known ids at zero;
 * AddItem and RemoveItem then change the counts, save them and tell the listeners. Tests that care
 * about stored state call Boot and StartUp again, so the values come from the record and not from
 * memory. Clues are ordinary items here, with one more event when the set becomes complete.
 */
#include "systems/inventory/inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "systems/customization/customization_database.h"
#include "systems/inventory/powerups_database.h"
#include "systems/inventory/store_item_database.h"
#include "systems/profile_fixture.h"
#include "world/interactables/story_clue_database.h"

namespace {

// The three events write into one list, so a test can check their order as well as their content.
// The list is static and is emptied by Attach.
struct Heard {
    static inline std::vector<std::string> events;
    static void Bought(const std::string& id, int amount) {
        events.push_back("bought " + id + " " + std::to_string(amount));
    }
    static void Updated() { events.push_back("updated"); }
    static void AllClues() { events.push_back("all clues"); }
    static void Attach() {
        events.clear();
        Inventory::itemBoughtEvent().AddListener(&Bought);
        Inventory::itemUpdatedEvent().AddListener(&Updated);
        Inventory::collectedAllCluesEvent().AddListener(&AllClues);
    }
};

class InventoryTest : public quarb_test::ProfileTest {};

TEST_F(InventoryTest, AddingToAnEmptyMapSavesTheOneEntry) {
    // Initialize is used instead of StartUp so that the map has no default entries; otherwise the
    // record would list the whole catalogue beside the cupcakes.
    Inventory::Initialize();
    Heard::Attach();
    Inventory::AddItem("Cupcakes", 2);
    EXPECT_EQ(Heard::events, (std::vector<std::string>{"bought Cupcakes 2", "updated"}));
    EXPECT_EQ(Stored("inventory"), R"({"itemValues":[{"id":"Cupcakes","value":2}]})");
}

TEST_F(InventoryTest, AddRemoveHasAndCount) {
    StartUp();
    Heard::Attach();
    struct Step {
        const char* what;
        // Lambdas that capture nothing convert to plain function pointers, which lets a step carry
        // its own action.
        void (*act)();
        int count;
        bool has;
    };
    // The steps work on one running count: 0, then 3, then 2, and taking 5 from 2 stops at 0
    // instead of going negative.
    const Step steps[] = {
        {"listed with 0", [] {}, 0, false},
        {"add 3", [] { Inventory::AddItem("Ninja", 3); }, 3, true},
        {"remove 1", [] { Inventory::RemoveItem("Ninja", 1); }, 2, true},
        {"remove more than held", [] { Inventory::RemoveItem("Ninja", 5); }, 0, false},
    };
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(Inventory::GetItemCount("Ninja"), s.count) << s.what;
        EXPECT_EQ(Inventory::HasItem("Ninja"), s.has) << s.what;
    }
    // An item used up keeps its entry with the value 0; it is not erased from the record.
    EXPECT_NE(Stored("inventory").find(R"({"id":"Ninja","value":0})"), std::string::npos);
    Heard::events.clear();
    Inventory::RemoveItem("NeverSeen", 1);
    EXPECT_TRUE(Heard::events.empty()) << "an absent id is ignored without an event";
    EXPECT_FALSE(Inventory::HasItem("NeverSeen"));
    EXPECT_EQ(Inventory::GetItemCount("NeverSeen"), 0);

    Boot();
    StartUp();
    EXPECT_EQ(Inventory::GetItemCount("Ninja"), 0);
    // GetItemCount gives 0 for an absent id too, so only the map itself can show that the entry is
    // there after the restart.
    EXPECT_EQ(Inventory::itemValues().count("Ninja"), 1u);
}

TEST_F(InventoryTest, DefaultsListEveryOfferSkinAndClueAtZero) {
    StartUp();
    std::vector<std::string> ids;
    auto collect = [&](const std::vector<engine::Ref<StoreItemData>>& offers) {
        for (auto& o : offers)
            ids.push_back(o->itemData->id);
    };
    auto* store = StoreItemDatabase::instance();
    collect(store->powerups);
    collect(store->upgrades);
    collect(store->Modes);
    collect(CustomizationDatabase::instance()->multitoolSkins);
    collect(CustomizationDatabase::instance()->quarbSkins);
    for (auto& clue : StoryClueDatabase::instance()->clues)
        ids.push_back(clue->id);
    // Equal sizes rule out extra entries, and also ids used twice: a repeated id would count twice
    // in the list but once in the map.
    EXPECT_EQ(Inventory::itemValues().size(), ids.size()) << "ids are unique across the lists";
    for (auto& id : ids) {
        ASSERT_EQ(Inventory::itemValues().count(id), 1u) << id;
        EXPECT_EQ(Inventory::itemValues().at(id), 0) << id;
    }
}

TEST_F(InventoryTest, TheCatalogueHoldsTheGamesItems) {
    auto ids = [](const std::vector<engine::Ref<StoreItemData>>& offers) {
        std::vector<std::string> out;
        for (auto& o : offers)
            out.push_back(o->itemData->id);
        return out;
    };
    auto* store = StoreItemDatabase::instance();
    ASSERT_NE(store, nullptr);
    // The order is compared too, so moving an offer within the list fails the test.
    EXPECT_EQ(ids(store->powerups),
              (std::vector<std::string>{"NewShoes", "Ninja", "SlimeShades", "Cupcakes", "Map"}));
    EXPECT_EQ(ids(store->upgrades), std::vector<std::string>{"ExtraModuleSlot"});
    EXPECT_EQ(ids(store->Modes), std::vector<std::string>{"gamemode_presents"});
    // Pointers to the lists are used so that the vectors are not copied for the loop.
    for (auto* list : {&store->powerups, &store->upgrades, &store->Modes})
        for (auto& offer : *list) {
            EXPECT_GT(offer->cost, 0.0f) << offer->itemData->id;
            EXPECT_GE(offer->itemCount, 1) << offer->itemData->id;
            EXPECT_TRUE(offer->type) << offer->itemData->id;
            EXPECT_TRUE(offer->itemData->name && offer->itemData->description &&
                        offer->itemData->inventoryIcon)
                << offer->itemData->id;
        }
    auto* powerups = PowerupsDatabase::instance();
    ASSERT_NE(powerups, nullptr);
    std::vector<std::string> entries;
    for (auto& p : powerups->entries) {
        entries.push_back(p->id);
        EXPECT_TRUE(p->icon && p->offIcon) << p->id;
        // The flag and the time must agree: a powerup with a timer needs a time above zero, and
        // one without must have none.
        EXPECT_EQ(p->hasTimer, p->powerupTime > 0.0f) << p->id;
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"NewShoes", "Ninja", "SlimeShades", "Cupcakes", "Map"}));
}

TEST_F(InventoryTest, PurchasedPutsTheItemInTheInventory) {
    StartUp();
    // The map is the last powerup in the catalogue, so the count is checked under the id "Map".
    auto* map = StoreItemDatabase::instance()->powerups.back()->itemData.get();
    map->Purchased(2);
    EXPECT_EQ(Inventory::GetItemCount("Map"), 2);
}

TEST_F(InventoryTest, CollectingTheLastClueIsAnnouncedOnce) {
    StartUp();
    // A stored profile that owns all but the last clue.
    {
        auto& clues = StoryClueDatabase::instance()->clues;
        ASSERT_GE(clues.size(), 2u);
        // Writing i + 1 < size leaves out the last clue: with 5 clues the indices 0 to 3 are
        // added.
        for (size_t i = 0; i + 1 < clues.size(); ++i)
            Inventory::AddItem(clues[i]->id, 1);
    }
    // The restart makes the set of collected clues come from the stored profile. The clue list is
    // fetched again afterwards, as the reference from before ends with its block.
    Boot();
    StartUp();
    auto& clues = StoryClueDatabase::instance()->clues;
    ASSERT_TRUE(Inventory::collectedClues().has_value());
    EXPECT_EQ(Inventory::collectedClues()->size(), clues.size() - 1);
    Heard::Attach();
    Inventory::AddItem(clues.back()->id, 1);
    // The clue is already owned by now, so this second add must raise no event at all; the three
    // expected ones belong to the first add.
    Inventory::AddItem(clues.back().get());
    EXPECT_EQ(Heard::events,
              (std::vector<std::string>{"bought " + clues.back()->id + " 1", "updated", "all clues"}));
}

TEST_F(InventoryTest, ANewProfileCollectsCluesFromItsFirstRun) {
    StartUp();
    Heard::Attach();
    // No restart happens here, so the collected set has to work from an empty profile and grow as
    // the clues come in.
    for (auto& clue : StoryClueDatabase::instance()->clues)
        Inventory::AddItem(clue.get());
    EXPECT_EQ(std::count(Heard::events.begin(), Heard::events.end(), "all clues"), 1);
}

}  // namespace
