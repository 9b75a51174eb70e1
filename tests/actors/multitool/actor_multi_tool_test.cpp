/*
 * Exercises the multitool's slots through direct calls and button presses: filling, cycling,
 * dropping, swapping and unlocking. An EventLog, attached once a case is prepared, turns raised
 * events into text, so that a test compares both what was raised and in which order. Changing
 * slots starts a cooldown during which requests are ignored, which is why presses are spaced by
 * kCooldownFrames. Cases that need other slot data or an owned upgrade respawn the actor and begin
 * with fresh slots. The module database is checked at the end without an actor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/multitool/modules/actor_multi_tool_module_slime_vac_normal.h"
#include "actors/multitool/multitool_fixture.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/store_item_data.h"
#include "ui/store/ui_store.h"

namespace {

using quarb_test::MultiToolFixture;

// Every event of the multitool as one line, in the order raised.
struct EventLog {
    std::vector<std::string> lines;
    // The listeners keep a pointer to this log, so it must be alive whenever the tool raises an
    // event.
    void Listen(Actor_MultiTool* tool) {
        // A missing module would print as "null", which keeps it apart from "Empty", the id of the
        // entry that stands for an empty slot.
        tool->moduleChangedEvent.AddListener(
            ModuleChangeEvent::Bind(this, "changed", [this](auto* o, auto* n) {
                lines.push_back("changed " + (o ? o->id : "null") + " " + (n ? n->id : "null"));
            }));
        // The count is read inside the handler, so the line shows its value at the moment of the
        // raise and not after the call.
        tool->modulePickedUpEvent.AddListener(
            ModuleSlotEvent::Bind(this, "picked", [this, tool](const ModuleSlot& s) {
                lines.push_back("picked " + std::to_string(s.index) + " count " +
                                std::to_string(tool->collectedModulesCount()));
            }));
        tool->moduleDroppedEvent.AddListener(ModuleSlotEvent::Bind(
            this, "dropped",
            [this](const ModuleSlot& s) { lines.push_back("dropped " + std::to_string(s.index)); }));
        tool->moduleCountChangedEvent.AddListener(Orvak::Common::Utility::SecureEvent<>::Bind(
            this, "count", [this] { lines.push_back("count changed"); }));
        tool->allUniqueModulesCollectedEvent.AddListener(Orvak::Common::Utility::SecureEvent<>::Bind(
            this, "all", [this] { lines.push_back("all unique"); }));
    }
};

using Lines = std::vector<std::string>;

class MultiToolTest : public MultiToolFixture {};

TEST_F(MultiToolTest, StartsWithTwoOpenSlotsAndTheThirdLocked) {
    EXPECT_EQ(SlotIds(), (Lines{"empty", "empty", "locked"}));
    EXPECT_EQ(tool->selectedSlotIndex(), 0);
    EXPECT_EQ(tool->slotsUnlocked(), 2);
    EXPECT_TRUE(tool->actionAvailable());
    ASSERT_NE(tool->multiToolObjectReference(), nullptr);
    EXPECT_NE(tool->multiToolObjectReference()->cameraParentBone.get(), nullptr);
}

TEST_F(MultiToolTest, PickUpFillsTheOpenSlotSelectsItAndCountsBeforeAnnouncing) {
    // Taken before the log listens, so the vacuum's own events stay out of the expected lines.
    ASSERT_TRUE(Take("SlimeVac"));
    EventLog log;
    log.Listen(tool);
    ASSERT_TRUE(tool->InteractWithModule(Data("SlimeLight"), {0, 0.5f, 1.2f}));
    // The statistics read the count in the pick-up event: it has grown already.
    EXPECT_EQ(log.lines, (Lines{"changed SlimeVac SlimeLight", "picked 1 count 2"}));
    EXPECT_EQ(SlotIds(), (Lines{"SlimeVac", "SlimeLight", "locked"}));
    EXPECT_EQ(tool->selectedSlotIndex(), 1);
    EXPECT_FALSE(tool->actionAvailable());
    EXPECT_FALSE(tool->GetEquippedModule() == nullptr);
    EXPECT_TRUE(tool->GetEquippedModule()->moduleActive());
    // The vacuum stays on the actor in slot 0, but only the module of the selected slot is active.
    EXPECT_FALSE(Module<Actor_MultiToolModule_SlimeVacNormal>()->moduleActive());
}

TEST_F(MultiToolTest, CyclingSkipsTheLockedSlotAndNamesEmptySlotsEmpty) {
    ASSERT_TRUE(Take("SlimeVac"));
    Press(system->swapModule);  // to the empty slot 1
    Frames(kCooldownFrames);
    EventLog log;
    log.Listen(tool);
    Press(system->swapModule);  // slot 2 is locked: back to 0
    EXPECT_EQ(tool->selectedSlotIndex(), 0);
    Press(system->swapModule);  // cooling down: ignored
    EXPECT_EQ(tool->selectedSlotIndex(), 0);
    Frames(kCooldownFrames);
    Press(system->swapModule);
    EXPECT_EQ(tool->selectedSlotIndex(), 1);
    // Three presses give two lines: the one made during the cooldown raises nothing.
    EXPECT_EQ(log.lines, (Lines{"changed Empty SlimeVac", "changed SlimeVac Empty"}));
    EXPECT_FALSE(Module<Actor_MultiToolModule_SlimeVacNormal>()->moduleActive());
}

TEST_F(MultiToolTest, APickUpIntoAnotherSlotThanTheEmptySelectedOneNamesEmptyAsTheOld) {
    Press(system->swapModule);  // slot 1 selected, both empty
    Frames(kCooldownFrames);
    EventLog log;
    log.Listen(tool);
    // The pick-up goes to slot 0 although the selected slot 1 is open too, so the selection moves
    // with it.
    ASSERT_TRUE(tool->InteractWithModule(Data("ExHammer"), {0, 0.5f, 1.2f}));
    EXPECT_EQ(log.lines, (Lines{"changed Empty ExHammer", "picked 0 count 1"}));
    EXPECT_EQ(tool->selectedSlotIndex(), 0);
}

TEST_F(MultiToolTest, SwapDropsTheSelectedModuleWhereThePickupLayOrByTheWall) {
    struct Row {
        const char* name;
        bool wall;
        glm::vec3 expected;
    };
    // Both open slots are full, so the hammer replaces the light in the selected slot 1. With a
    // clear way the light lands where the hammer lay, at z 1.2. A wall at z 0.8 stands between,
    // and the light then stays on the player's side, at z 0.
    for (auto row :
         {Row{"open way", false, {0.0f, 0.5f, 1.2f}}, Row{"wall between", true, {0.0f, 0.5f, 0.0f}}}) {
        SCOPED_TRACE(row.name);
        // Fresh slots for each row; otherwise the second row would start with the hammer already
        // in slot 1.
        Respawn(engine::Json::object());
        ASSERT_TRUE(Take("SlimeVac"));
        ASSERT_TRUE(Take("SlimeLight"));
        engine::GameObject* wall = nullptr;
        if (row.wall) wall = Box("Wall", {0, 1, 0.8f}, {4, 2, 0.1f})->gameObject();
        EventLog log;
        log.Listen(tool);
        ASSERT_TRUE(tool->InteractWithModule(Data("ExHammer"), {0, 0.5f, 1.2f}));
        // The old module is dropped and its slot announced as Empty before the new one is
        // announced. The second change names the hammer as both old and new, and listeners can
        // meet that pair.
        EXPECT_EQ(log.lines, (Lines{"dropped 1", "changed SlimeLight Empty", "changed ExHammer ExHammer",
                                    "picked 1 count 3"}));
        EXPECT_EQ(SlotIds(), (Lines{"SlimeVac", "ExHammer", "locked"}));
        auto* pickup = engine::GameObject::Find("Pickup_SlimeLight");
        ASSERT_NE(pickup, nullptr);
        EXPECT_NEAR(glm::distance(pickup->transform()->position(), row.expected), 0.0f, 0.05f);
        if (wall) engine::Object::DestroyImmediate(wall);
        // Removed at once, since the next row looks up a pickup of the same name and must not find
        // this one.
        engine::Object::DestroyImmediate(pickup);
        Frames(kCooldownFrames);
    }
}

TEST_F(MultiToolTest, DroppingFromAnEmptySlotDoesNothing) {
    EventLog log;
    log.Listen(tool);
    Press(system->dropModule);
    EXPECT_TRUE(log.lines.empty());
    // A drop with nothing to drop starts no cooldown either.
    EXPECT_TRUE(tool->actionAvailable());
}

TEST_F(MultiToolTest, DropLeavesAPickupAndAnEmptySelectedSlot) {
    ASSERT_TRUE(Take("SlimeVac"));
    EventLog log;
    log.Listen(tool);
    Press(system->dropModule);
    EXPECT_EQ(log.lines, (Lines{"dropped 0", "changed SlimeVac Empty"}));
    EXPECT_EQ(SlotIds(), (Lines{"empty", "empty", "locked"}));
    // The module's behaviour leaves the actor with the drop itself, before another frame has run.
    EXPECT_EQ(Module<Actor_MultiToolModule_SlimeVacNormal>(), nullptr);
    Frames(1);
    auto* pickup = engine::GameObject::Find("Pickup_SlimeVac");
    ASSERT_NE(pickup, nullptr);
    // In front of the player, where the drop location is.
    EXPECT_NEAR(glm::distance(pickup->transform()->position(), glm::vec3(0, 0.5f, 0.9f)), 0.0f, 0.05f);
}

TEST_F(MultiToolTest, RequestsWhileCoolingOrVacuumingAreIgnored) {
    ASSERT_TRUE(Take("SlimeVac"));
    // The button remains down after the hold, so the vacuum is still running when the two presses
    // below ask for a swap and a drop.
    Hold(system->useModule, 3);
    ASSERT_TRUE(tool->ModuleActive());
    Press(system->swapModule);
    Press(system->dropModule);
    EXPECT_EQ(SlotIds(), (Lines{"SlimeVac", "empty", "locked"}));
    EXPECT_EQ(tool->selectedSlotIndex(), 0);
    // Released by hand, because the button was held and not pressed.
    system->useModule.UpdateButton(false);
    Frames(1);  // released: the vacuum ends and the cooldown starts
    Press(system->dropModule);
    EXPECT_EQ(SlotIds(), (Lines{"SlimeVac", "empty", "locked"}));
}

TEST_F(MultiToolTest, TheSameKindIsNotTakenTwice) {
    ASSERT_TRUE(Take("SlimeVac"));
    EXPECT_FALSE(Take("SlimeVac"));
    EXPECT_EQ(SlotIds(), (Lines{"SlimeVac", "empty", "locked"}));
    int vacuums = 0;
    // The slots alone would not show a second vacuum left on the actor by the refused take, so the
    // behaviours are counted by type.
    for (auto& b : actor->actorBehaviours)
        vacuums += dynamic_cast<Actor_MultiToolModule_SlimeVacNormal*>(b.get()) != nullptr;
    EXPECT_EQ(vacuums, 1);
}

TEST_F(MultiToolTest, HasModuleLooksInEveryFilledSlot) {
    // Owned before the respawn, the upgrade opens the third slot when the new actor starts.
    Inventory::AddItem("ExtraModuleSlot", 1);
    Respawn(engine::Json::object());
    ASSERT_EQ(tool->slotsUnlocked(), 3);
    ASSERT_TRUE(Take("SlimeVac"));
    ASSERT_TRUE(Take("SlimeLight"));
    ASSERT_TRUE(Take("UltraVac"));
    // The last take left slot 2 selected, so cycling wraps round to slot 0.
    Press(system->swapModule);  // to slot 0
    Frames(kCooldownFrames);
    Press(system->swapModule);  // to slot 1
    Frames(kCooldownFrames);
    Press(system->dropModule);
    // The gap in the middle is the point: a search that ended at the first empty slot would miss
    // the UltraVac in slot 2.
    ASSERT_EQ(SlotIds(), (Lines{"SlimeVac", "empty", "UltraVac"}));
    EXPECT_TRUE(tool->HasModule(Data("UltraVac")));
    EXPECT_FALSE(tool->HasModule(Data("SlimeLight")));
    EXPECT_FALSE(tool->HasModule(nullptr));
    EXPECT_TRUE(tool->IsModuleSlotOpen(1));
    EXPECT_FALSE(tool->IsModuleSlotOpen(2));
    // An index past the last slot is answered with false, like a filled slot.
    EXPECT_FALSE(tool->IsModuleSlotOpen(7));
}

TEST_F(MultiToolTest, AllUniqueIsRaisedOnceWhenTheLastDistinctKindComesIn) {
    EventLog log;
    log.Listen(tool);
    // Eight takes bring six distinct kinds. Two open slots cannot hold them all, so the count
    // covers kinds that have been swapped out again. The second light and the closing vacuum are
    // known kinds: they neither raise the count above 6 nor the event a second time.
    for (const char* id : {"SlimeVac", "SlimeLight", "SlimeLight", "ExHammer", "UltraVac", "AtomicPick",
                           "ElectroCutter", "SlimeVac"})
        Take(id);
    EXPECT_EQ(tool->collectedModulesCount(), 6);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "all unique"), 1);
    EXPECT_EQ(MultiToolDatabase::instance()->UniqueModuleCount(), 6);
}

TEST_F(MultiToolTest, TheUpgradeUnlocksTheNextLockedSlotOnce) {
    auto* offer = engine::Engine::Current().assets().Find<StoreItemData>(
        "assets/store/upgrades/extra_module_slot.json");
    ASSERT_NE(offer, nullptr);
    struct Row {
        int count, unlocked;
        Lines before, after;
    };
    // The middle row shows the limit best: with one slot of three open, the first purchase opens
    // slot 1 and the second leaves slot 2 locked. In the last row no slot is locked, so a purchase
    // changes nothing and raises nothing.
    for (auto row : {Row{3, 2, {"empty", "empty", "locked"}, {"empty", "empty", "empty"}},
                     Row{3, 1, {"empty", "locked", "locked"}, {"empty", "empty", "locked"}},
                     Row{2, 2, {"empty", "empty"}, {"empty", "empty"}}}) {
        // The trace packs the row into one number: three slots with two unlocked read 32.
        SCOPED_TRACE(row.count * 10 + row.unlocked);
        Respawn({{"moduleSlotCount", row.count}, {"slotsUnlocked", row.unlocked}});
        EXPECT_EQ(SlotIds(), row.before);
        EventLog log;
        log.Listen(tool);
        UI_Store::itemPurchasedEvent().Invoke(offer, 1);
        UI_Store::itemPurchasedEvent().Invoke(offer, 1);
        EXPECT_EQ(SlotIds(), row.after);
        EXPECT_EQ(log.lines.size(), row.before == row.after ? 0u : 1u);
    }
}

TEST_F(MultiToolTest, OwningTheUpgradeAtStartUnlocksTheThirdSlotWithoutListening) {
    Inventory::AddItem("ExtraModuleSlot", 1);
    Respawn(engine::Json::object());
    EXPECT_EQ(SlotIds(), (Lines{"empty", "empty", "empty"}));
    // With no listener on the store's event, a later purchase cannot unlock anything more on this
    // tool.
    EXPECT_FALSE(UI_Store::itemPurchasedEvent().HasListener(tool, &Actor_MultiTool::OnItemPurchased));
}

TEST_F(MultiToolTest, NoUnlockedSlotInTheDataStillLeavesOneToCycleTo) {
    Respawn({{"slotsUnlocked", 0}});
    // The zero in the data is lifted to one open slot, and cycling with a single open slot comes
    // back to it.
    EXPECT_EQ(SlotIds(), (Lines{"empty", "locked", "locked"}));
    Press(system->swapModule);
    EXPECT_EQ(tool->selectedSlotIndex(), 0);
}

TEST(MultiToolDatabaseTest, WithoutAnEmptyEntryABuiltInOneStandsInAndIsNotCounted) {
    MultiToolDatabase db;
    MultiToolModuleData a, b;
    a.id = "SlimeVac";
    b.id = "SlimeLight";
    // The first entry is listed twice, so three entries hold two distinct modules. No entry has
    // the id "Empty", which makes the database supply its own.
    db.entries = {&a, &b, &a};
    auto* empty = db.Empty();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->id, "Empty");
    // Asking again must give the same object, so that callers can compare the pointer.
    EXPECT_EQ(db.Empty(), empty);
    EXPECT_EQ(db.UniqueModuleCount(), 2);
    EXPECT_EQ(db.GetEntry("SlimeLight"), &b);
    EXPECT_EQ(db.GetEntry("Pick"), nullptr);
}

}  // namespace
