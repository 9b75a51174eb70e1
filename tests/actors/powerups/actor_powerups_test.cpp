// Power-ups on the player: the timed end in game time, the shades' events in order, one run per
// id, unknown ids and entries without a template; and the cupcake throw with its spending rule.
#include "actors/powerups/actor_powerups.h"

#include <string>
#include <vector>

#include "actors/player/actor_hide.h"
#include "actors/player/actor_holding.h"
#include "actors/player/player_fixture.h"
#include "actors/powerups/actor_cupcake.h"
#include "actors/powerups/actor_powerup_module.h"
#include "actors/powerups/actor_powerup_module_new_shoes.h"
#include "actors/powerups/actor_powerup_module_slime_shades.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerup_data.h"
#include "systems/inventory/powerups_database.h"
#include "world/interactables/cupcakes.h"
#include "world/interactables/interactable_cupcake.h"
#include "world/presents/holdable.h"

namespace {

// Puts the player in free roam and collects in `used` the id of each power-up that was really
// started. Refused calls leave no entry, which is how the tests tell the two apart.
class PowerupsTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor();
        Spawn();
        FreeRoam();
        powerups = actor->GetBehaviour<Actor_Powerups>();
        cupcake = actor->GetBehaviour<Actor_Cupcake>();
        ASSERT_NE(powerups, nullptr);
        ASSERT_NE(cupcake, nullptr);
        powerups->powerupUsedEvent.AddListener(
            PowerupEvent::Bind(this, &used, [this](PowerupData* d) { used.push_back(d->id); }));
    }
    PowerupData* Data(const char* path) { return eng().assets().Find<PowerupData>(path); }
    // Down for one frame and up for one: a single press, with the release seen before the next one
    // can follow.
    void PressC() {
        system->dropCupCake.UpdateButton(true);
        Frames(1);
        system->dropCupCake.UpdateButton(false);
        Frames(1);
    }

    Actor_Powerups* powerups = nullptr;
    Actor_Cupcake* cupcake = nullptr;
    std::vector<std::string> used;
};

TEST_F(PowerupsTest, NewShoesRunFasterForTwentySecondsOfUnpausedPlay) {
    auto* shoes = Data("assets/powerups/new_shoes.json");
    // The times below are laid out around these 20 seconds, so a change to the asset stops the
    // test here.
    ASSERT_EQ(shoes->powerupTime, 20.0f);
    // Read before the shoes start, as the base for both the raised speed and the return to normal.
    const glm::vec2 normal = movement->runSpeed();
    powerups->CreatePowerup(shoes);
    ASSERT_TRUE(powerups->IsPowerupRunning(shoes));
    // No frame has run yet, so the higher speed must apply from the call itself.
    EXPECT_EQ(movement->runSpeed(), normal * 1.5f);
    EXPECT_EQ(used, (std::vector<std::string>{"NewShoes"}));

    // A second use while it runs changes nothing.
    powerups->CreatePowerup(shoes);
    EXPECT_EQ(used.size(), 1u);
    EXPECT_EQ(powerups->GetActivePowerupModules().size(), 1u);

    Seconds(10.0f);
    engine::Time::setTimeScale(0.0f);  // paused: the countdown holds
    // Longer than the full 20 seconds: a countdown in real time would run out during this pause.
    Seconds(30.0f);
    engine::Time::setTimeScale(1.0f);
    EXPECT_TRUE(powerups->IsPowerupRunning(shoes));
    // In game time this makes 10 + 9.9 = 19.9 s, just short of the end; the 0.2 s after it reach
    // 20.1 and must end it.
    Seconds(9.9f);
    EXPECT_TRUE(powerups->IsPowerupRunning(shoes));
    Seconds(0.2f);
    EXPECT_FALSE(powerups->IsPowerupRunning(shoes));
    EXPECT_EQ(powerups->GetPowerup("NewShoes"), nullptr);
    // The speed is allowed one more frame after the end to return to normal.
    Frames(1);
    EXPECT_EQ(movement->runSpeed(), normal);
}

TEST_F(PowerupsTest, ShadesRaiseOffBeforeTheirEnd) {
    std::vector<std::string> order;
    using Ev = Orvak::Common::Utility::SecureEvent<>;
    // The on and off events are static, so they can be listened to before any shades exist, which
    // is needed to catch "on". The end event belongs to the module and can be joined only once
    // CreatePowerup has made it.
    Actor_PowerupModule_SlimeShades::shadesOnEvent().AddListener(
        Ev::Bind(this, &order, [&] { order.push_back("on"); }));
    Actor_PowerupModule_SlimeShades::shadesOffEvent().AddListener(
        Ev::Bind(this, &order + 1, [&] { order.push_back("off"); }));
    auto* shades = Data("assets/powerups/slime_shades.json");
    powerups->CreatePowerup(shades);
    auto* module = powerups->GetPowerup("SlimeShades");
    ASSERT_NE(module, nullptr);
    module->powerupEnd.AddListener(
        PowerupEvent::Bind(this, &order, [&](PowerupData*) { order.push_back("end"); }));
    // The half second on top leaves room for the end to be raised after the time runs out.
    Seconds(shades->powerupTime + 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"on", "off", "end"}));
    EXPECT_FALSE(powerups->IsPowerupRunning(shades));
}

TEST_F(PowerupsTest, UnknownIdsAndEntriesWithoutATemplateStartNothing) {
    // Three refusals in turn: an id the database does not know, an entry without a template, and
    // null. None may raise the used event or leave a module behind.
    PowerupData stray;
    stray.id = "NoSuchPowerup";
    powerups->CreatePowerup(&stray);
    powerups->CreatePowerup(Data("assets/powerups/map.json"));
    powerups->CreatePowerup(nullptr);
    EXPECT_TRUE(used.empty());
    EXPECT_TRUE(powerups->GetActivePowerupModules().empty());
}

TEST_F(PowerupsTest, ATimeOfZeroEndsAtOnce) {
    auto* shoes = Data("assets/powerups/new_shoes.json");
    // Written to the asset object that Find returned, so the 20 seconds are put back at the end.
    shoes->powerupTime = 0.0f;
    powerups->CreatePowerup(shoes);
    Frames(1);
    EXPECT_FALSE(powerups->IsPowerupRunning(shoes));
    shoes->powerupTime = 20.0f;
}

TEST_F(PowerupsTest, CupcakesAreThrownOnePerPressAndSpentOnlyWhenThrown) {
    // In each row `thrown` is the change in cupcakes in the world and `left` the inventory count
    // afterwards. With 2 held and a throw, 1 and 1 are expected; when something blocks the throw,
    // 0 and 2, as nothing may be spent.
    struct Case {
        const char* name;
        int held;
        bool removeEntry, hiding, holding, freeRoam;
        int thrown, left;
    } cases[] = {
        {"2 held", 2, false, false, false, true, 1, 1},
        {"0 held", 0, false, false, false, true, 0, 0},
        {"entry missing", 2, true, false, false, true, 0, 2},
        {"holding", 2, false, false, true, true, 0, 2},
        {"out of free roam", 2, false, false, false, false, 0, 2},
    };
    auto* db = PowerupsDatabase::instance();
    ASSERT_NE(db, nullptr);
    // A copy, because one row removes an entry from the shared database; it is written back after
    // every row.
    const auto entries = db->entries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows can leave cupcakes behind, so the count is brought to zero before the row's own
        // number is added.
        Inventory::RemoveItem("Cupcakes", Inventory::GetItemCount("Cupcakes"));
        Inventory::AddItem("Cupcakes", c.held);
        if (c.removeEntry) std::erase_if(db->entries, [](auto& e) { return e && e->id == "Cupcakes"; });
        Holdable* box = nullptr;
        if (c.holding) {
            auto* go = engine::GameObject::Create("Box");
            box = go->AddComponent<Holdable>();
            actor->GetBehaviour<Actor_Holding>()->PickUp(box);
            // The row means nothing unless the pick-up worked.
            ASSERT_TRUE(actor->GetBehaviour<Actor_Holding>()->IsHolding());
        }
        if (!c.freeRoam) GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
        // Cupcakes thrown in earlier rows may still lie in the world, so only the difference
        // counts.
        const size_t before = Cupcakes::cupcakesInWorld().size();
        PressC();
        EXPECT_EQ(Cupcakes::cupcakesInWorld().size() - before, static_cast<size_t>(c.thrown));
        EXPECT_EQ(Inventory::GetItemCount("Cupcakes"), c.left);
        db->entries = entries;
        // Drops the box and returns to free roam, so that neither block carries over into the next
        // row.
        if (box) actor->GetBehaviour<Actor_Holding>()->Drop();
        FreeRoam();
        // A cupcake is spent on the spot and never shows up as a running power-up, thrown or not.
        EXPECT_TRUE(powerups->GetActivePowerupModules().empty());
    }
}

TEST_F(PowerupsTest, AThrownCupcakeFliesForward) {
    Inventory::AddItem("Cupcakes", 1);
    PressC();
    auto list = Cupcakes::cupcakesInWorld();
    ASSERT_EQ(list.size(), 1u);
    auto* rb = list[0]->rb();
    ASSERT_NE(rb, nullptr);
    // The player was spawned without rotation and so faces +z, which makes forward speed the z
    // part of the velocity.
    EXPECT_GT(rb->velocity().z, 1.0f);
}

}  // namespace
