// Holding: taking a holdable, the throw in open space, the safe drop against a wall, the catch,
// the drop button after hiding, the re-pick delay and the run-speed factor.
#include "actors/player/actor_holding.h"

#include "actors/player/actor_hide.h"
#include "actors/player/actor_hud.h"
#include "actors/powerups/actor_powerup_module_new_shoes.h"
#include "actors/powerups/actor_powerups.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/asset_database.h"
#include "engine/physics/rigidbody.h"
#include "player_fixture.h"
#include "systems/inventory/powerup_data.h"
#include "world/presents/holdable.h"

namespace {

// Builds the smallest scene in which something can be held: a floor, a spawned player in free
// roam, and the player's holding and HUD behaviours, which the tests question directly after each
// step.
class HoldingTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor();
        Spawn();
        FreeRoam();
        // The behaviours belong to the spawned actor, so this lookup has to come after Spawn().
        holding = actor->GetBehaviour<Actor_Holding>();
        hud = actor->GetBehaviour<Actor_Hud>();
        ASSERT_NE(holding, nullptr);
        Frames(1);
    }
    // A small box lying `ahead` metres in front of the player.
    Holdable* Box(const char* name, float ahead = 1.0f) {
        // This helper hides PlayerFixture::Box, which is why the wall test below has to write the
        // qualified name to get a plain box.
        auto* go = engine::GameObject::Create(name);
        go->setLayer(engine::Layers::NameToLayer("Interactable"));
        // With a height of 0.3 and its centre at 0.2, the box has its underside at 0.05, just
        // clear of a floor at zero.
        go->transform()->setPosition({0, 0.2f, ahead});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize({0.3f, 0.3f, 0.3f});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        auto* h = go->AddComponent<Holdable>();
        // The links to the body and collider are set by hand, since the object is put together in
        // code; the tests also read the body through this field.
        h->_rigidbody = rb;
        h->_collider = box;
        return h;
    }

    Actor_Holding* holding = nullptr;
    Actor_Hud* hud = nullptr;
};

// The second Interact must change neither side: the player keeps A, and B must not be marked as
// picked up although its own Interact ran.
TEST_F(HoldingTest, PickingUpWhileHoldingDoesNothing) {
    auto* a = Box("A");
    auto* b = Box("B", 2.0f);
    a->Interact(actor);
    b->Interact(actor);
    EXPECT_EQ(holding->currentHoldable(), a);
    EXPECT_FALSE(b->pickedUp());
    EXPECT_TRUE(hud->contextButtonShown());
}

TEST_F(HoldingTest, DroppingInOpenSpacePushesForwardAndUp) {
    auto* a = Box("A");
    a->Interact(actor);
    // Half a second lets the object reach its place in front of the player before it is let go.
    Seconds(0.5f);
    holding->Drop();
    EXPECT_FALSE(holding->IsHolding());
    EXPECT_FALSE(hud->contextButtonShown());
    auto* rb = a->_rigidbody.get();
    // Velocity times mass gives the impulse, so the expected 1.5 forward and 1.0 up hold for
    // whatever mass the body has. No frame runs after Drop(), so gravity has not yet changed the
    // numbers.
    const float mass = rb->mass();
    EXPECT_NEAR(rb->velocity().z * mass, 1.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().y * mass, 1.0f, 0.05f);
}

TEST_F(HoldingTest, DroppingAgainstAWallSetsItAboveThePlayer) {
    auto* a = Box("A");
    a->Interact(actor);
    Seconds(0.5f);
    // A wall through the held object.
    PlayerFixture::Box("Wall", a->transform()->position(), {4, 4, 0.1f});
    Frames(1);
    holding->Drop();
    // The blocked drop moves the object to one metre above the player's feet and leaves it at
    // rest, instead of pushing it into the wall.
    EXPECT_NEAR(glm::distance(a->transform()->position(), Feet() + glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(a->_rigidbody->velocity()), 0.0f, 1e-3f);
}

TEST_F(HoldingTest, TheHeldObjectsOwnChildCollidersDoNotCountAsAWall) {
    auto* a = Box("A");
    auto* child = engine::GameObject::Create("Bow");
    child->setLayer(engine::Layers::NameToLayer("Interactable"));
    // Passing false keeps the child's local placement, so it sits inside the held box, where a
    // check for obstacles would meet it.
    child->transform()->SetParent(a->transform(), false);
    child->AddComponent<engine::BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
    a->Interact(actor);
    Seconds(0.5f);
    holding->Drop();
    // A forward speed tells the two kinds of drop apart: the open-space drop pushes, while the
    // drop against a wall leaves the velocity at zero.
    EXPECT_GT(a->_rigidbody->velocity().z, 0.5f);
}

TEST_F(HoldingTest, ACatchDropsIt) {
    auto* a = Box("A");
    a->Interact(actor);
    auto* caught = actor->GetBehaviour<Actor_Caught>();
    ASSERT_NE(caught, nullptr);
    // Raising the event by hand stands for a whole catch, so no monster is needed. Both the
    // player's state and the object's own flag must be cleared.
    caught->playerCaughtStartEvent.Invoke();
    EXPECT_FALSE(holding->IsHolding());
    EXPECT_FALSE(a->pickedUp());
}

TEST_F(HoldingTest, LeavingAHidingSpotShowsTheDropButtonAgain) {
    auto* a = Box("A");
    a->Interact(actor);
    hud->DisableContextButton();  // the hiding spot's exit button replaced it
    actor->GetBehaviour<Actor_Hide>()->exitHideEvent.Invoke();
    EXPECT_TRUE(hud->contextButtonShown());
}

// The two waits bracket the delay: at 0.9 s the object is still refused, at 0.9 + 0.2 = 1.1 s it
// is accepted. The refused attempt in between must not start the delay afresh.
TEST_F(HoldingTest, ADroppedObjectIsTakenAgainOnlyAfterASecond) {
    auto* a = Box("A");
    a->Interact(actor);
    holding->Drop();
    Seconds(0.9f);
    a->Interact(actor);
    EXPECT_FALSE(holding->IsHolding());
    Seconds(0.2f);
    a->Interact(actor);
    EXPECT_TRUE(holding->IsHolding());
}

TEST_F(HoldingTest, TheHeldObjectAndTheShoesMultiplyTheRunSpeed) {
    // Read before anything is held or worn, so it is the speed with no factor applied.
    const glm::vec2 normal = movement->runSpeed();
    auto* a = Box("A");
    a->_speedMultiplier = 0.5f;
    a->Interact(actor);
    auto* powerups = actor->GetBehaviour<Actor_Powerups>();
    powerups->CreatePowerup(eng().assets().Find<PowerupData>("assets/powerups/new_shoes.json"));
    auto* shoes = actor->GetBehaviour<Actor_PowerupModule_NewShoes>();
    ASSERT_NE(shoes, nullptr);
    // Pins the value that comes from the asset, so that a changed asset fails here and not in the
    // product below.
    ASSERT_EQ(shoes->speedMultiplier, 1.5f);
    // The factors multiply: 0.5 from the object times 1.5 from the shoes is 0.75. An exact
    // comparison works because halving a float loses nothing here.
    EXPECT_EQ(movement->runSpeed(), normal * 0.75f);
}

}  // namespace
